#include "game/combat/ArmorManager.h"

#include "engine/data/Reflection.h"
#include "engine/platform/Toasts.h"
#include "game/combat/Armor.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryUI.h"
#include "game/items/ItemArmor.h"
#include "game/items/ItemTable.h"

LR_COMPONENT(ArmorManager) {
  type.Field("armorSets", &ArmorManager::armorSets);
  type.Field("currentArmor", &ArmorManager::currentArmor);
  type.Field("armorSelected", &ArmorManager::armorSelected);
  type.Method("DeselectCurrent", &ArmorManager::DeselectCurrent);
}

namespace {

void RefreshScreen() {
  if (Inventory::instance && Inventory::instance->inventoryUI)
    Inventory::instance->inventoryUI->UpdateUI();
}

}  // namespace

bool ArmorManager::SelectArmor(int armorId) {
  if (armorId < 0 || armorId >= static_cast<int>(armorSets.size()) || !armorSets[armorId])
    return false;
  if (!WornItemCanGoBack()) return false;
  if (currentArmor) currentArmor->Deselect();
  armorSets[armorId]->Select();
  // The empty choice leaves the flag: only taking the armor off clears it.
  if (armorId != 0) armorSelected = true;
  RefreshScreen();
  return true;
}

void ArmorManager::DeselectCurrent() {
  if (!WornItemCanGoBack()) return;
  if (currentArmor) currentArmor->Deselect();
  if (!armorSets.empty() && armorSets[0]) armorSets[0]->Select();
  armorSelected = false;
  RefreshScreen();
}

int ArmorManager::currentArmorId() const {
  auto* item = currentArmor ? dynamic_cast<ItemArmor*>(currentArmor->item) : nullptr;
  return item ? item->armorId : 0;
}

// A full list would refuse the worn set's item, and it would be kept nowhere.
bool ArmorManager::WornItemCanGoBack() const {
  if (!currentArmor || !currentArmor->item || !Inventory::instance ||
      !Inventory::instance->IsFull())
    return true;
  engine::Toasts::Main().Show("Inventory full");
  return false;
}

void ArmorManager::CheckItems(const ItemDatabase& database) const {
  itemtable::CheckIds(database, armorSets, "armor", "armorId", &ItemArmor::armorId);
  itemtable::CheckEntries(armorSets, "armor", "armorId", &ItemArmor::armorId);
}
