/*
 * Shows a preview of the projectile in the hand, then replaces it with the real one and launches
 * it. Init makes the preview and Use throws; previewProj carries it from one to the other, and a
 * throw without a preview works too. Each throw takes one unit from the inventory, and the last
 * one also deselects the special.
 */
#include "game/combat/Throwable.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/combat/SpecialWeapon.h"
#include "game/combat/WeaponManager.h"
#include "game/core/GameManager.h"
#include "game/items/Inventory.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"

LR_COMPONENT(Throwable) {
  type.Field("projectile", &Throwable::projectile);
  type.Field("projectilePreview", &Throwable::projectilePreview);
  type.Field("special", &Throwable::special);
  type.Field("throwForce", &Throwable::throwForce);
  type.Field("throwUpwardForce", &Throwable::throwUpwardForce);
  type.Field("throwDelay", &Throwable::throwDelay);
  type.Field("previewProj", &Throwable::previewProj);
  type.Method("Init", &Throwable::Init);
  type.Method("Use", &Throwable::Use);
}

namespace {

PlayerController* TheController() {
  GameManager* hub = GameManager::instance;
  return hub && hub->player ? hub->player->controller.Get() : nullptr;
}

}  // namespace

void Throwable::Init() {
  if (!projectilePreview) return;
  // A use cut short before its throw frame left its preview behind: one in the hand at a time.
  if (previewProj) engine::Destroy(*previewProj);
  // The size comes from the template, so the preview grows from nothing to its authored scale in
  // 0.8 seconds.
  const engine::Vec3 size = projectilePreview->transform().localScale();
  engine::GameObject& preview = engine::Instantiate(*projectilePreview, transform().position(),
                                                    transform().rotation(), transform().parent());
  engine::Tween::Scale(preview.transform(), size, 0.8f).From(engine::Vec3(0.0f));
  previewProj = preview;
}

void Throwable::Use() {
  Throw();
}

void Throwable::Throw() {
  if (previewProj) engine::Destroy(*previewProj);
  previewProj = nullptr;
  if (!projectile) return;

  engine::GameObject& thrown =
      engine::Instantiate(*projectile, transform().position(), transform().rotation());
  PlayerController* player = TheController();
  auto* collider = thrown.GetComponentInChildren<engine::Collider>();
  // The projectile appears at the hand, close to the thrower's own collider. A Grenade bursts on
  // the first solid collider it touches, so without this it could go off on the player.
  if (collider && player && player->collider)
    engine::Physics::IgnoreCollision(*collider, *player->collider);

  if (player && player->graphics) {
    const engine::Transform& body = *player->graphics;
    // The axes are those of the character's body, not of this object, so the hand's pose at the
    // throw frame does not turn the throw. As an impulse it is divided by mass: 10 forward and 4
    // up give a mass of 2 a speed of 5 and 2.
    const engine::Vec3 push = throwForce * body.forward() + throwUpwardForce * body.up();
    if (auto* rb = thrown.GetComponent<engine::Rigidbody>()) {
      rb->AddForce(push, engine::ForceMode::Impulse);
      rb->AddTorque(push, engine::ForceMode::Force);
    }
  }

  // Without a special or an inventory the projectile still flies, but no unit is counted.
  if (!special || !Inventory::instance) return;
  // A reference, so the subtraction lands in the inventory itself, where ShowUnitsLeft then reads
  // the new count.
  int& units = Inventory::instance->specialsCount[special->specialId()];
  units -= 1;
  special->ShowUnitsLeft();
  // Going from 2 to 1 keeps the special selected; going from 1 to 0 hides its display and then has
  // the manager deselect it.
  if (units > 0) return;
  special->Deselect();
  GameManager* hub = GameManager::instance;
  if (hub && hub->weaponManager) hub->weaponManager->DeselectSpecial();
}
