/*
 * Puts an armor set on or takes it off by updating the player, the inventory screen and the
 * visible pieces together. The hub, the screen and the pieces may each be absent, and the rest is
 * still done.
 */
#include "game/combat/Armor.h"

#include "engine/data/Reflection.h"
#include "engine/ui/Image.h"
#include "game/combat/ArmorManager.h"
#include "game/core/GameManager.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryUI.h"
#include "game/items/Item.h"
#include "game/player/Player.h"

LR_COMPONENT(Armor) {
  type.Field("prefabs", &Armor::prefabs);
  type.Field("image", &Armor::image);
  type.Field("item", &Armor::item);
  type.Field("armor", &Armor::armor);
}

namespace {

InventoryUI* TheScreen() {
  return Inventory::instance ? Inventory::instance->inventoryUI.Get() : nullptr;
}

}  // namespace

void Armor::Select() {
  GameManager* hub = GameManager::instance;
  if (hub && hub->player) hub->player->armorSet = this;
  if (hub && hub->armorManager) hub->armorManager->currentArmor = this;

  if (InventoryUI* screen = TheScreen()) {
    // A set without an icon is treated as the empty choice: the slot shows its empty sprite and
    // the deselect button is hidden.
    const bool worn = !image.empty();
    if (screen->armorSlot) screen->armorSlot->sprite = worn ? image : screen->armorSlotEmpty;
    screen->UpdateArmorSlot(worn);
    if (screen->deselectArmor) screen->deselectArmor->SetActive(worn);
  }
  ShowPieces(true);
}

void Armor::Deselect(bool returnItem) {
  GameManager* hub = GameManager::instance;
  // The manager's currentArmor is left as it is here; the Select that follows in a switch
  // overwrites it.
  if (hub && hub->player) hub->player->armorSet = nullptr;
  if (InventoryUI* screen = TheScreen()) screen->UpdateArmorSlot(false);
  if (returnItem && item && Inventory::instance) Inventory::instance->Add(*item, -1);
  ShowPieces(false);
}

void Armor::ShowPieces(bool shown) {
  for (auto& piece : prefabs)
    if (piece) piece->SetActive(shown);
}
