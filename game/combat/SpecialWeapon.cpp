#include "game/combat/SpecialWeapon.h"

#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/WeaponManager.h"
#include "game/core/GameManager.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryUI.h"
#include "game/items/ItemSpecial.h"
#include "game/player/Player.h"

LR_COMPONENT(SpecialWeapon) {
  type.Field("onUse", &SpecialWeapon::onUse);
  type.Field("onStartUse", &SpecialWeapon::onStartUse);
  type.Field("image", &SpecialWeapon::image);
  type.Field("item", &SpecialWeapon::item);
  type.Field("controller", &SpecialWeapon::controller);
  type.Field("readyToUse", &SpecialWeapon::readyToUse);
  type.Field("useCooldown", &SpecialWeapon::useCooldown);
  type.Method("Use", &SpecialWeapon::Use);
  type.Method("UseEvent", &SpecialWeapon::UseEvent);
}

namespace {

InventoryUI* TheScreen() {
  return Inventory::instance ? Inventory::instance->inventoryUI.Get() : nullptr;
}

// The special button with its frame and count: the button's grandparent.
void ShowButtonGroup(bool shown) {
  InventoryUI* screen = TheScreen();
  engine::GameObject* frame = screen && screen->specialButton
                                  ? screen->specialButton->gameObject().parentObject()
                                  : nullptr;
  if (engine::GameObject* group = frame ? frame->parentObject() : nullptr) group->SetActive(shown);
}

}  // namespace

void SpecialWeapon::Use() {}

void SpecialWeapon::UseEvent() {}

void SpecialWeapon::Select() {
  GameManager* hub = GameManager::instance;
  if (hub && hub->player) hub->player->special = this;
  if (hub && hub->weaponManager) hub->weaponManager->currentSpecial = this;

  InventoryUI* screen = TheScreen();
  ShowButtonGroup(!image.empty());
  if (!screen) return;
  if (!image.empty()) {
    if (screen->specialSlot) screen->specialSlot->sprite = image;
    if (screen->specialButton) screen->specialButton->sprite = image;
    const int id = item && item->itemType() == Item::ItemType::SPECIAL
                       ? static_cast<ItemSpecial*>(item)->specialId
                       : 0;
    if (screen->specialsLeft && Inventory::instance)
      screen->specialsLeft->text = "x" + std::to_string(Inventory::instance->specialsCount.at(id));
  } else if (screen->specialSlot) {
    screen->specialSlot->sprite = screen->specialSlotEmpty;
  }
  screen->UpdateSpecialSlot(!image.empty());
  if (screen->deselectSpecial) screen->deselectSpecial->SetActive(!image.empty());
}

// The units stay counted in the inventory whether or not the special is selected.
void SpecialWeapon::Deselect() {
  if (InventoryUI* screen = TheScreen()) screen->UpdateSpecialSlot(false);
  ShowButtonGroup(false);
}
