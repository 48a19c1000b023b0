#pragma once
// Sits on the character's model, where the animator delivers animation events, and passes
// each one on to the controller, the held weapon or the special weapon.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class PlayerController;

class AnimationsRetranslator : public engine::Component {
 public:
  engine::Ref<PlayerController> playerController;

  void StopClimbing();
  void MeleeAttack();
  void SpecialAttack();
  void RollImpulse();
  void DoubleJump();
};
