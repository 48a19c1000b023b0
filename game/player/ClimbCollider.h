#pragma once
// The trigger volume the character carries to find walls: a wall entering it starts a climb,
// unless the wall is the floor the character stands on.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class FreeClimb;

class ClimbCollider : public engine::Component {
 public:
  engine::Ref<FreeClimb> climbing;

  void OnTriggerEnter(engine::Collider& other) override;
};
