#include "game/combat/Grenade.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/platform/CameraShake.h"
#include "engine/platform/Vibration.h"
#include "game/core/GameManager.h"
#include "game/enemies/Zombie.h"
#include "game/player/Player.h"

LR_COMPONENT(Grenade) {
  type.Field("explosionPrefab", &Grenade::explosionPrefab);
  type.Field("radius", &Grenade::radius);
  type.Field("damage", &Grenade::damage);
}

void Grenade::OnTriggerEnter(engine::Collider& other) {
  // Volumes (pickups, the climbing sensor around the thrower, rooms) are no surface to burst
  // on; and one grenade touching two things in a step bursts once.
  if (other.isTrigger || exploded_) return;
  exploded_ = true;

  const engine::Vec3 at = transform().position();
  if (explosionPrefab) engine::Instantiate(*explosionPrefab, at, engine::Identity());
  GameManager* hub = GameManager::instance;
  const int bonus = hub && hub->player ? hub->player->rangeDamage : 0;
  for (Zombie* zombie : Zombie::InBlast(at, radius)) zombie->GetDamage(damage + bonus);
  engine::CameraShake::Main().ShakeOnce(2.5f, 2.5f, 0.1f, 1);
  engine::Vibration::Main().Vibrate(20);
  engine::Destroy(gameObject());
}
