#pragma once
// On the held model of a melee weapon: turns attack attempts into swings. A swing starts when
// a zombie is close (Hit: the character's "attack" trigger) and deals the player's damage at
// the animation's blow (HitEvent) to every zombie then within hitDistance of the weapon. With
// the upgrades, a blow also poisons the zombies it struck and heals the player.

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class AudioSource;
class TrailRenderer;
}  // namespace engine

class MeleeWeapon : public engine::Component {
 public:
  float damage = 0;                                      // the player's damage is dealt instead
  engine::Ref<engine::GameObject> ImpactParticleSystem;  // template
  float HitDelay = 1;
  int Mask = 0;
  float hitDistance = 0;
  float animationDelay = 0;
  float animationLength = 0;
  float LastHitTime = 0;
  bool attacking = false;
  engine::Ref<engine::TrailRenderer> trail;
  engine::Ref<engine::AudioSource> swingSound;
  engine::Ref<engine::AudioSource> blowSound;  // only when the blow lands

  void OnEnable() override;

  void Hit();
  void HitEvent();

 private:
  engine::Routine AttackDelay();
};
