/*
 * Guards and carries out armor changes on top of the shared equipment helpers, and lends the save
 * two callbacks for the worn set. Using an item and loading a save run through the same Swap and
 * differ in whether the old set's item returns to the inventory.
 */
#include "game/combat/ArmorManager.h"

#include "engine/data/Reflection.h"
#include "game/combat/Armor.h"
#include "game/combat/EquipmentTable.h"
#include "game/items/ItemArmor.h"
#include "game/items/SaveManager.h"

LR_COMPONENT(ArmorManager) {
  type.Field("armorSets", &ArmorManager::armorSets);
  type.Field("currentArmor", &ArmorManager::currentArmor);
  type.Field("armorSelected", &ArmorManager::armorSelected);
  type.Method("DeselectCurrent", &ArmorManager::DeselectCurrent);
}

// The save reads and restores the worn set through this manager.
void ArmorManager::Awake() {
  SaveManager::wornArmorId = [this] { return currentArmorId(); };
  SaveManager::restoreArmor = [this](int armorId) { return RestoreArmor(armorId); };
}

void ArmorManager::OnDestroy() {
  // Both callbacks capture this manager, so they must not outlive it.
  SaveManager::wornArmorId = nullptr;
  SaveManager::restoreArmor = nullptr;
}

bool ArmorManager::SelectArmor(int armorId) {
  // The id is checked first, so an invalid one shows no "Inventory full" message.
  if (!equipment::IsId(armorSets, armorId) || !equipment::ItemCanGoBack(currentArmor.Get()))
    return false;
  Swap(armorId, true);
  return true;
}

bool ArmorManager::RestoreArmor(int armorId) {
  if (!equipment::IsId(armorSets, armorId)) return false;
  Swap(armorId, false);
  return true;
}

void ArmorManager::Swap(int armorId, bool returnWornItem) {
  // The worn set is fetched before the switch starts, because the new set's Select replaces
  // currentArmor.
  equipment::Swap(armorSets, currentArmor.Get(), armorSelected, armorId,
                  [&](Armor& worn) { worn.Deselect(returnWornItem); });
}

void ArmorManager::DeselectCurrent() {
  if (!equipment::ItemCanGoBack(currentArmor.Get())) return;
  equipment::TakeOffCurrent(armorSets, currentArmor.Get(), armorSelected,
                            [](Armor& worn) { worn.Deselect(); });
}

int ArmorManager::currentArmorId() const {
  auto* item = currentArmor ? dynamic_cast<ItemArmor*>(currentArmor->item) : nullptr;
  return item ? item->armorId : 0;
}

void ArmorManager::CheckItems(const ItemDatabase& database) const {
  equipment::CheckIds(database, armorSets, "armor", "armorId", &ItemArmor::armorId);
  equipment::CheckEntries(armorSets, "armor", "armorId", &ItemArmor::armorId);
}
