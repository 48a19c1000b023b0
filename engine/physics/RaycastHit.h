#pragma once
// What a ray or sphere cast struck.

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0;
  Collider* collider = nullptr;

  Rigidbody* rigidbody() const;
  // The struck body's transform, or the collider's when it has no body.
  Transform& transform() const;
};

}  // namespace engine
