#pragma once
// A thrown grenade: it bursts on the first solid thing it touches, hurting every zombie
// collider within its radius by its damage and the player's ranged bonus.

#include "engine/core/Component.h"

class Grenade : public engine::Component {
 public:
  engine::Ref<engine::GameObject> explosionPrefab;  // template
  float radius = 0;
  int damage = 0;

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool exploded_ = false;
};
