#pragma once
// The exploding zombie: it wanders, notices, pursues and turns aggressive as the melee zombie
// does, but at striking distance it bursts instead of striking, hurting the zombies around it
// and the player within its radius. Killed before it arrives, it bursts where it falls. It
// bursts once.

#include "engine/core/Component.h"
#include "game/enemies/DefaultZombie.h"

class KamikazeZombie : public DefaultZombie {
 public:
  float explosionRadius = 0;
  engine::Ref<engine::GameObject> explosionPrefab;  // template
  bool exploded = false;

  void Explode();
  // The blast replaces the blow: the attack animation's blow event does nothing here.
  void HitPlayer() override {}
  void OnDefeat() override;

 protected:
  // Nothing clears isAttacking again: in reach it only turns toward the player from then on.
  void Strike() override { Explode(); }
};
