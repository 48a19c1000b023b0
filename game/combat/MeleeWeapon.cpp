/*
 * Splits an attack in two. Hit opens a swing and sets attacking; HitEvent later deals the blow
 * around the weapon and starts AttackDelay, which clears the flag 0.75 seconds afterwards. Until
 * then Hit refuses, so a swing that never reaches HitEvent blocks the weapon until something else
 * clears the flag, as OnEnable does.
 */
#include "game/combat/MeleeWeapon.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Vibration.h"
#include "engine/render/TrailRenderer.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/combat/Poison.h"
#include "game/core/GameManager.h"
#include "game/enemies/Zombie.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"

using engine::Vec3;

LR_COMPONENT(MeleeWeapon) {
  type.Field("damage", &MeleeWeapon::damage);
  type.Field("ImpactParticleSystem", &MeleeWeapon::ImpactParticleSystem);
  type.Field("HitDelay", &MeleeWeapon::HitDelay);
  type.Field("Mask", &MeleeWeapon::Mask);
  type.Field("hitDistance", &MeleeWeapon::hitDistance);
  type.Field("animationDelay", &MeleeWeapon::animationDelay);
  type.Field("animationLength", &MeleeWeapon::animationLength);
  type.Field("LastHitTime", &MeleeWeapon::LastHitTime);
  type.Field("attacking", &MeleeWeapon::attacking);
  type.Field("trail", &MeleeWeapon::trail);
  type.Field("swingSound", &MeleeWeapon::swingSound);
  type.Field("blowSound", &MeleeWeapon::blowSound);
  type.Method("Hit", &MeleeWeapon::Hit);
  type.Method("HitEvent", &MeleeWeapon::HitEvent);
}

namespace {

constexpr int kEnemyLayerMask = 1 << 6;

Player* ThePlayer() {
  return GameManager::instance ? GameManager::instance->player.Get() : nullptr;
}

engine::Animator* CharacterAnimator() {
  Player* player = ThePlayer();
  return player && player->controller ? player->controller->anim.Get() : nullptr;
}

}  // namespace

void MeleeWeapon::OnEnable() {
  // A weapon put away in mid-swing may come back with the flag still set, and Hit would then
  // refuse.
  attacking = false;
}

void MeleeWeapon::Hit() {
  // No swing at a zombie that is out of reach, however far the blow itself would carry.
  if (engine::Physics::OverlapSphere(transform().position(), 1.2f, kEnemyLayerMask).empty()) return;
  const float now = engine::Time::time();
  // Both gates must open. With HitDelay 1, a swing begun at 10.0 allows the next after 11.0, but
  // if its blow falls at 10.5 the flag clears only at about 11.25.
  if (now <= LastHitTime + HitDelay || attacking) return;

  engine::Animator* anim = CharacterAnimator();
  if (anim) anim->SetTrigger("attack");
  if (trail) trail->emitting = true;
  if (swingSound) swingSound->Play();
  attacking = true;
  if (anim) anim->SetLayerWeight(1, 1);
  LastHitTime = now;
}

void MeleeWeapon::HitEvent() {
  const Vec3 at = transform().position();
  const std::vector<engine::Collider*> struck =
      engine::Physics::OverlapSphere(at, hitDistance, Mask);
  Player* player = ThePlayer();
  bool landed = false;  // on a zombie still standing
  for (engine::Collider* collider : struck) {
    if (ImpactParticleSystem)
      engine::Instantiate(*ImpactParticleSystem, at,
                          engine::LookRotation(at - collider->transform().position()));
    // A zombie with several colliders in reach takes the blow once per collider.
    Zombie* zombie = Zombie::Of(*collider);
    // Health is read again for each collider, so once a zombie is down its remaining colliders are
    // skipped.
    if (!zombie || !player || zombie->health <= 0) continue;
    landed = true;
    zombie->GetDamage(static_cast<float>(player->damage()));
    // Comes after the direct damage: Apply checks health itself, so a zombie felled by this blow
    // gets no poison.
    Poison::Apply(*zombie, player->poisonDamage);
  }
  // Anything in Mask counts here, while landed needs a living zombie: hitting a wall can sound and
  // buzz but never heals.
  if (!struck.empty()) {
    engine::Vibration::Main().Vibrate(18);
    if (blowSound) blowSound->Play();
  }
  // Life steal: once a blow, however many zombies it struck.
  if (landed && player->vampireDamage > 0) player->Heal(player->vampireDamage);

  // Drops a trigger the animator has not consumed yet, which could otherwise start one more swing.
  if (engine::Animator* anim = CharacterAnimator()) anim->ResetTrigger("attack");
  if (trail) trail->emitting = false;
  engine::Routines::Start(AttackDelay(), &gameObject());
}

engine::Routine MeleeWeapon::AttackDelay() {
  co_await engine::WaitSeconds(0.75);
  attacking = false;
}
