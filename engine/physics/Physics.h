/*
 * Gives game code physics queries and settings as plain functions, without a world object to pass
 * around. Unless told otherwise, queries have no distance limit, cover all layers and include
 * triggers.
 */
#pragma once
// The current scene's physics, the way game code calls it: Physics::Raycast(...).

#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

// Declarations are enough for pointers and references; code that calls members on World() must
// include PhysicsWorld.h.
class Collider;
class PhysicsWorld;

namespace Physics {

inline constexpr int kAllLayers = ~0;
inline constexpr int kIgnoreRaycastLayer = 2;
// Bit n stands for layer n: 1 << 2 is 4, and the complement clears that bit alone. The queries
// below default to kAllLayers, so pass this mask to leave layer 2 out.
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

PhysicsWorld& World();

bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
             float maxDistance = INFINITY, int layerMask = kAllLayers, bool hitTriggers = true);
// The third argument picks the overload: a RaycastHit selects the one above, a distance this one.
bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = INFINITY,
             int layerMask = kAllLayers, bool hitTriggers = true);
std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                   float maxDistance = INFINITY, int layerMask = kAllLayers,
                                   bool hitTriggers = true);
bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                float maxDistance = INFINITY, int layerMask = kAllLayers, bool hitTriggers = true);
std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask = kAllLayers,
                                     bool hitTriggers = true);
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);
Vec3 gravity();
void SetGravity(const Vec3& g);
void SyncTransforms();

}  // namespace Physics
}  // namespace engine
