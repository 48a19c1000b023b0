/*
 * Takes a special from the button press to the end of its cooldown. Use swaps the character's
 * animator to the special's controller and starts ResetUse, which waits out useCooldown and hands
 * the animator back to the held weapon. UseEvent passes the throw frame on to onUse; the count in
 * the inventory is read here but lowered by whoever does the throwing, as Throwable does. Select
 * and Deselect keep the slot and button in step with the choice, where an empty image marks the
 * empty choice.
 */
#include "game/combat/SpecialWeapon.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/MeleeWeapon.h"
#include "game/combat/Weapon.h"
#include "game/combat/WeaponManager.h"
#include "game/core/GameManager.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryUI.h"
#include "game/items/ItemSpecial.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"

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

PlayerController* TheController() {
  GameManager* hub = GameManager::instance;
  return hub && hub->player ? hub->player->controller.Get() : nullptr;
}

// The special button with its frame and count: the button's grandparent.
void ShowButtonGroup(bool shown) {
  InventoryUI* screen = TheScreen();
  engine::GameObject* frame = screen && screen->specialButton
                                  ? screen->specialButton->gameObject().parentObject()
                                  : nullptr;
  // The whole group is switched, not the button alone, so that frame and count disappear with it.
  if (engine::GameObject* group = frame ? frame->parentObject() : nullptr) group->SetActive(shown);
}

}  // namespace

int SpecialWeapon::specialId() const {
  // The type test is what makes the static_cast valid, since item may point to an Item of another
  // kind.
  return item && item->itemType() == Item::ItemType::SPECIAL
             ? static_cast<ItemSpecial*>(item)->specialId
             : 0;
}

int SpecialWeapon::unitsLeft() const {
  return Inventory::instance ? Inventory::instance->specialsCount.at(specialId()) : 0;
}

void SpecialWeapon::ShowUnitsLeft() const {
  InventoryUI* screen = TheScreen();
  if (screen && screen->specialsLeft)
    screen->specialsLeft->text = "x" + std::to_string(unitsLeft());
}

void SpecialWeapon::Use() {
  // A special shown with no unit left (a save that kept it selected) throws nothing.
  if (!item || !readyToUse || unitsLeft() < 1) return;
  // Cleared before anything else starts, so another press is ignored until ResetUse sets it again.
  readyToUse = false;

  PlayerController* player = TheController();
  if (player && player->anim && controller) {
    // The controller goes in before the trigger, so that "attack" starts the special's animation
    // and not the held weapon's.
    player->anim->SetController(controller);
    player->anim->SetTrigger("attack");
  }
  if (player) player->isUsingSpecial = true;
  // Started after isUsingSpecial is set, because the routine is what clears it again.
  engine::Routines::Start(ResetUse(), &gameObject());
  onStartUse.Invoke();
}

engine::Routine SpecialWeapon::ResetUse() {
  GameManager* hub = GameManager::instance;
  if (hub && hub->specialWeaponReload) {
    engine::Transform& indicator = hub->specialWeaponReload->transform();
    // Only the height shrinks; width and depth keep the indicator's own scale. The start height is
    // 1 rather than the current one, which the previous cooldown left at 0. With a cooldown of 4
    // seconds the height is 0.5 after 2.
    const engine::Vec3 full(indicator.localScale().x, 1, indicator.localScale().z);
    // Evenly, so that the shade tells the time left.
    engine::Tween::Scale(indicator, engine::Vec3(full.x, 0, full.z), useCooldown)
        .From(full)
        .SetEase(engine::Ease::Linear);
  }
  co_await engine::WaitSeconds(useCooldown);

  // Player and weapon are looked up after the wait, so the animator gets the controller of the
  // weapon held now, even if it was changed during the cooldown.
  PlayerController* player = TheController();
  Weapon* held = hub && hub->player ? hub->player->weapon.Get() : nullptr;
  if (player && player->anim && held && held->controller)
    player->anim->SetController(held->controller);
  readyToUse = true;
  if (player) player->isUsingSpecial = false;
  // A swing the special cut short must not keep the weapon from striking again.
  if (held && held->melee) held->melee->attacking = false;
}

void SpecialWeapon::UseEvent() {
  onUse.Invoke();
}

// Records this special with both the player and the weapon manager, the empty choice included,
// before any display work, so the selection holds even without a screen.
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
    ShowUnitsLeft();
  } else if (screen->specialSlot) {
    // The button needs no empty sprite because its group is already hidden; the slot stays visible
    // and does.
    screen->specialSlot->sprite = screen->specialSlotEmpty;
  }
  screen->UpdateSpecialSlot(!image.empty());
  if (screen->deselectSpecial) screen->deselectSpecial->SetActive(!image.empty());
}

// The units stay counted in the inventory whether or not the special is selected.
void SpecialWeapon::Deselect() {
  // Only the display changes. The player and the weapon manager still point to this special until
  // another one's Select replaces it.
  if (InventoryUI* screen = TheScreen()) screen->UpdateSpecialSlot(false);
  ShowButtonGroup(false);
}
