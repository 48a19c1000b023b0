#pragma once
// The flamethrower's flame: a trigger volume that burns every zombie collider entering it by 1,
// whatever the player's damage.

#include "engine/core/Component.h"

class Flame : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};
