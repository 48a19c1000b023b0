#pragma once
// Marks the character's hands for climbing; it keeps a reference to the controller and has no
// behaviour of its own.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class PlayerController;

class ClimbingHands : public engine::Component {
 public:
  engine::Ref<PlayerController> player;
};
