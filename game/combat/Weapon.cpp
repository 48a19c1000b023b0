/*
 * Handles one weapon's part in being held: taking its poses from the hand model, gating attacks on
 * ammunition, and keeping the player's animation, counter and weapon button in step with the
 * selection. Awake reads the model's authored transform before anything else relies on it. Attack
 * raises onAttack, whose listeners do the actual work, while HitEvent passes a blow on to the
 * melee component found in Awake. Select and Deselect are a pair: Select does not undo the
 * previous weapon's display, so that weapon has to be deselected first.
 */
#include "game/combat/Weapon.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/MeleeWeapon.h"
#include "game/combat/WeaponManager.h"
#include "game/core/GameManager.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryUI.h"
#include "game/items/Item.h"
#include "game/items/ItemAmmo.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"

using engine::Ease;
using engine::Tween;
using engine::Vec3;

LR_ENUM(Weapon::WeaponType, {"MELEE", Weapon::WeaponType::MELEE},
        {"RIFLE", Weapon::WeaponType::RIFLE}, {"SHOTGUN", Weapon::WeaponType::SHOTGUN},
        {"FLAMETHROWER", Weapon::WeaponType::FLAMETHROWER},
        {"ROCKETLAUNCHER", Weapon::WeaponType::ROCKETLAUNCHER});

// The scale, position, fighting pose and melee component are not registered, because Awake derives
// them from the prefab.
LR_COMPONENT(Weapon) {
  type.Field("onAttack", &Weapon::onAttack);
  type.Field("prefab", &Weapon::prefab);
  type.Field("idlePosition", &Weapon::idlePosition);
  type.Field("idleRotation", &Weapon::idleRotation);
  type.Field("image", &Weapon::image);
  type.Field("item", &Weapon::item);
  type.Field("controller", &Weapon::controller);
  type.Field("isMelee", &Weapon::isMelee);
  type.Field("damage", &Weapon::damage);
  type.Field("weaponType", &Weapon::weaponType);
  type.Method("Attack", &Weapon::Attack);
  type.Method("HitEvent", &Weapon::HitEvent);
}

namespace {

Player* ThePlayer() {
  return GameManager::instance ? GameManager::instance->player.Get() : nullptr;
}

InventoryUI* TheScreen() {
  return Inventory::instance ? Inventory::instance->inventoryUI.Get() : nullptr;
}

int AmmoOf(Weapon::WeaponType kind) {
  return Inventory::instance ? Inventory::instance->ammo.at(kind) : 0;
}

// Alpha is given on a 0 to 255 scale, so 180 becomes about 0.71 and 61 about 0.24. Without a
// screen or button this does nothing.
void SetButton(const std::string& sprite, float alpha) {
  InventoryUI* screen = TheScreen();
  if (!screen || !screen->weaponButton) return;
  screen->weaponButton->sprite = sprite;
  screen->weaponButton->color = engine::Color(1, 1, 1, alpha / 255.0f);
}

}  // namespace

void Weapon::Awake() {
  if (!prefab) return;
  const engine::Transform& model = prefab->transform();
  scale = model.localScale();
  position = model.localPosition();
  // Looked up by weaponType, whereas Attack and Select branch on isMelee, so the two authored
  // fields have to agree.
  if (weaponType == WeaponType::MELEE) melee = prefab->GetComponent<MeleeWeapon>();
  fightingPosition = model.localPosition();
  fightingRotation = model.localEulerAngles();
  // A zero vector counts as not authored, and the idle pose then falls back to the fighting pose.
  if (idlePosition == Vec3(0.0f)) idlePosition = fightingPosition;
  if (idleRotation == Vec3(0.0f)) idleRotation = fightingRotation;
}

void Weapon::PopOutOfAmmo() {
  Player* player = ThePlayer();
  if (!player || !player->outOfAmmo) return;
  engine::Transform& notice = player->outOfAmmo->transform();
  // Scale serves as the shown flag: any non-zero scale counts as showing, so repeated attempts
  // with no rounds do not restart the tween.
  if (notice.localScale() != Vec3(0.0f)) return;
  player->outOfAmmo->SetActive(true);
  Tween::Scale(notice, Vec3(1), 0.35f).From(Vec3(0)).SetEase(Ease::OutBack);
  player->ShowAmmoCounter(false);
}

void Weapon::Attack() {
  if (isMelee) {
    onAttack.Invoke();
    return;
  }
  // Nothing here subtracts a round. With one round left the attack goes through, and the notice
  // appears only on a later attempt that finds none.
  if (AmmoOf(weaponType) < 1) {
    PopOutOfAmmo();
    return;
  }
  onAttack.Invoke();
  // Read after the attack, so a spent round already shows.
  Player* player = ThePlayer();
  if (player && player->ammoLeftText)
    player->ammoLeftText->text = "x" + std::to_string(AmmoOf(weaponType));
}

void Weapon::HitEvent() {
  if (melee) melee->HitEvent();
}

void Weapon::Select() {
  Player* player = ThePlayer();
  if (player) {
    player->weapon = this;
    if (player->controller && player->controller->anim && controller)
      player->controller->anim->SetController(controller);
  }
  if (GameManager::instance && GameManager::instance->weaponManager)
    GameManager::instance->weaponManager->currentWeapon = this;

  InventoryUI* screen = TheScreen();
  // An empty icon name marks the empty choice, which gets the default sprites and a dimmer button.
  if (!image.empty()) {
    if (screen && screen->weaponSlot) screen->weaponSlot->sprite = image;
    SetButton(image, 180);
  } else {
    if (screen && screen->weaponSlot) screen->weaponSlot->sprite = screen->weaponSlotEmpty;
    SetButton(screen ? screen->weaponButtonDefault : "", 61);
  }
  if (screen) {
    screen->UpdateWeaponSlot(!image.empty());
    if (screen->deselectWeapon) screen->deselectWeapon->SetActive(!image.empty());
  }

  // A melee weapon leaves the counter untouched, relying on the previous weapon's Deselect to have
  // hidden it.
  if (!isMelee && player) {
    const int rounds = AmmoOf(weaponType);
    if (rounds < 1) {
      PopOutOfAmmo();
    } else {
      player->ShowAmmoCounter(true);
      if (player->ammoLeftText) player->ammoLeftText->text = "x" + std::to_string(rounds);
      Item* base = Inventory::instance ? Inventory::instance->ammoItems.at(weaponType) : nullptr;
      if (player->ammoLeftIcon && base) player->ammoLeftIcon->sprite = base->icon;
    }
  }

  // Shown at its display scale: a model put away earlier was left shrunk to nothing.
  if (player && player->controller && player->controller->weaponReady && prefab) {
    prefab->transform().SetLocalScale(scale);
    prefab->SetActive(true);
  }
}

// The player's and manager's references still point here afterwards, until another weapon's Select
// replaces them.
void Weapon::Deselect(bool returnItem) {
  if (InventoryUI* screen = TheScreen()) screen->UpdateWeaponSlot(false);
  SetButton(TheScreen() ? TheScreen()->weaponButtonDefault : "", 61);
  if (returnItem && item && Inventory::instance) Inventory::instance->Add(*item, -1);
  if (prefab) prefab->SetActive(false);

  Player* player = ThePlayer();
  if (!player) return;
  // Shrinking to zero also rearms PopOutOfAmmo, which refuses to run at any other scale.
  if (player->outOfAmmo && player->outOfAmmo->transform().localScale() != Vec3(0.0f))
    Tween::Scale(player->outOfAmmo->transform(), Vec3(0), 0.35f).SetEase(Ease::InBack);
  player->ShowAmmoCounter(false);
}
