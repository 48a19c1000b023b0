#pragma once
// One point where two colliders touch, as seen from the collider that receives the call.

#include "engine/core/Math.h"

namespace engine {

class Collider;

struct ContactPoint {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};     // away from the other collider, toward this one
  float separation = 0;  // negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

}  // namespace engine
