#pragma once
// What a collision call hands over: the other side and where the two touch.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct Collision {
  Collider* collider;    // the other collider
  Rigidbody* rigidbody;  // the other collider's body, if it has one
  GameObject& gameObject;
  std::vector<ContactPoint> contacts;  // empty on exit
  Vec3 relativeVelocity{0.0f};         // the other's velocity minus this one's, before the step

  Transform& transform() const { return gameObject.transform(); }
};

}  // namespace engine
