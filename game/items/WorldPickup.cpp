/*
 * Runs a pickup's marker from hidden at the start to destroyed with it, and supplies the steps for
 * taking the pickup. Start records the marker's offset and scale before changing either; for loot,
 * LateUpdate then reuses that offset every frame and OnDestroy removes the detached marker.
 * PlaceEffect reads the root's position, so it belongs before DestroyParent.
 */
#include "game/items/WorldPickup.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"

using engine::Vec3;

LR_COMPONENT(WorldPickup) {
  type.Field("parent", &WorldPickup::parent);
  type.Field("effect", &WorldPickup::effect);
  type.Field("billboard", &WorldPickup::billboard);
  type.Field("col", &WorldPickup::col);
  type.Field("isLoot", &WorldPickup::isLoot);
}

void WorldPickup::Start() {
  GameManager* hub = GameManager::instance;
  if (hub) buttonPickUp = hub->pickUpButton;

  if (isLoot) {
    if (billboard) {
      // Measured in world space while the marker is still attached; LateUpdate adds it unrotated,
      // so a tumbling body does not swing the marker around.
      billboardOffset = billboard->transform().position() - transform().position();
      // Detached, it does not tumble with the loot.
      billboard->transform().SetParent(nullptr);
    }
    StartRoutine(ActivationDelay());
  }

  if (billboard) {
    engine::Transform& marker = billboard->transform();
    // Saved before the zeroing below, which would otherwise lose the authored size.
    scale = marker.localScale().x;
    marker.SetLocalScale(Vec3(0.0f));
  }

  PlayerController* controller = hub && hub->player ? hub->player->controller.Get() : nullptr;
  if (col && controller && controller->collider)
    engine::Physics::IgnoreCollision(*col, *controller->collider);
}

// Loot cannot be taken while it flies out of the zombie, even when it lands at the player's
// feet.
engine::Routine WorldPickup::ActivationDelay() {
  auto* trigger = GetComponent<engine::BoxCollider>();
  if (trigger) trigger->SetEnabled(false);
  co_await engine::WaitSeconds(1.15);
  if (trigger) trigger->SetEnabled(true);
}

void WorldPickup::LateUpdate() {
  if (isLoot && billboard)
    billboard->transform().SetPosition(transform().position() + billboardOffset);
}

// The detached marker of loot would otherwise hang on where its pickup was.
void WorldPickup::OnDestroy() {
  // An unloading scene takes the marker with it, so it is destroyed here only when the pickup
  // alone goes.
  if (isLoot && billboard && !gameObject().scene().unloading()) engine::Destroy(*billboard);
}

bool WorldPickup::IsPlayer(const engine::Collider& other) {
  return other.gameObject().CompareTag("Player");
}

void WorldPickup::PlaceEffect() {
  if (!effect) return;
  const Vec3 at = parent ? parent->transform().position() : transform().position();
  engine::Instantiate(*effect, at, engine::Identity());
}

void WorldPickup::HideBillboard() {
  if (!billboard) return;
  // A scale tween still running would compete with the shrink and could leave the marker visible.
  engine::Tween::Kill(billboard->transform());
  engine::Tween::Scale(billboard->transform(), Vec3(0.0f), 0.6f).SetEase(engine::Ease::OutBack);
}

void WorldPickup::DestroyParent() {
  // Without a root, just this object goes.
  engine::Destroy(parent ? *parent : gameObject());
}
