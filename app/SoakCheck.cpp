#include "app/SoakCheck.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"

namespace {

bool Finite(const engine::Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string PathOf(const engine::GameObject& object) {
  const engine::GameObject* parent = object.parentObject();
  return parent ? PathOf(*parent) + "/" + object.name : object.name;
}

std::string Broken(const char* what, const engine::GameObject& object, const engine::Vec3& v) {
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, "(%g, %g, %g)", v.x, v.y, v.z);
  return std::string("the ") + what + " of '" + PathOf(object) + "' is " + numbers;
}

// Inactive objects too: one that wakes up with a broken position is as broken. Every object's
// own offset, and the world position of what moves by itself (bodies and agents), where a
// finite offset under a parent scaled past a float's range is none: a world position for
// every object would cost more than the frame.
std::string Walk(const engine::GameObject& object) {
  const engine::Transform& transform = object.transform();
  if (!Finite(transform.localPosition()))
    return Broken("position", object, transform.localPosition());
  auto* body = object.GetComponent<engine::Rigidbody>();
  auto* agent = object.GetComponent<engine::NavMeshAgent>();
  if (body || agent) {
    if (const engine::Vec3 at = transform.position(); !Finite(at))
      return Broken("position", object, at);
  }
  if (body && !Finite(body->velocity())) return Broken("velocity", object, body->velocity());
  if (body && !Finite(body->angularVelocity()))
    return Broken("angular velocity", object, body->angularVelocity());
  if (agent && !Finite(agent->velocity()))
    return Broken("navigation velocity", object, agent->velocity());
  for (int i = 0; i < object.childCount(); ++i)
    if (std::string broken = Walk(object.childObject(i)); !broken.empty()) return broken;
  return "";
}

}  // namespace

std::string SoakCheck::FindNonFinite(const engine::Scene& scene) {
  for (const engine::GameObject* root : scene.roots()) {
    if (root->isTemplate()) continue;
    if (std::string broken = Walk(*root); !broken.empty()) return broken;
  }
  return "";
}
