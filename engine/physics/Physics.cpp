/*
 * Forwards free functions to the PhysicsWorld of the current engine and keeps no state of its own.
 * Each call goes through World(), so an engine must be current before any of them is used.
 * Arguments pass on unchanged, which leaves the handling of ranges, masks and triggers to the
 * world.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::Physics {

PhysicsWorld& World() {
  // Looked up on each call instead of being cached, so a change of engine takes effect at once.
  return Engine::Current().System<PhysicsWorld>();
}

bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
             int layerMask, bool hitTriggers) {
  return World().Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
             bool hitTriggers) {
  // Filled by the query and then dropped; only the yes or no is returned.
  RaycastHit hit;
  return World().Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                   int layerMask, bool hitTriggers) {
  return World().RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers);
}

bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                float maxDistance, int layerMask, bool hitTriggers) {
  return World().SphereCast(origin, radius, direction, hit, maxDistance, layerMask, hitTriggers);
}

std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask,
                                     bool hitTriggers) {
  return World().OverlapSphere(center, radius, layerMask, hitTriggers);
}

void IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  World().IgnoreCollision(a, b, ignore);
}
void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  World().IgnoreLayerCollision(layerA, layerB, ignore);
}
bool GetIgnoreLayerCollision(int layerA, int layerB) {
  return World().GetIgnoreLayerCollision(layerA, layerB);
}
Vec3 gravity() {
  // Returns a copy: changing it leaves the world as it was, so use SetGravity.
  return World().gravity;
}
void SetGravity(const Vec3& g) {
  World().gravity = g;
}
void SyncTransforms() {
  World().SyncTransforms();
}

}  // namespace engine::Physics
