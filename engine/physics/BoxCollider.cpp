/*
 * Makes the Bullet box and finds nearest points from the same half extents, so both describe one
 * shape.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/data/Reflection.h"

namespace engine {

LR_COMPONENT(BoxCollider) {
  type.Base<Collider>();
  type.Field("center", &BoxCollider::center);
  type.Field("size", &BoxCollider::size);
}

Collider::ShapeKey BoxCollider::shapeKey() const {
  return {center.x, center.y, center.z, size.x, size.y, size.z, 0, 0};
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale) const {
  // abs keeps the extents positive under a mirroring scale: size 2 at scale -3 gives a half of 3.
  Vec3 half = glm::abs(size * scale) * 0.5f;
  return std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
}

Vec3 BoxCollider::LocalClosestPoint(const Vec3& p, const Vec3& scale) const {
  Vec3 half = glm::abs(size * scale) * 0.5f;
  // A point inside is returned unchanged.
  return glm::clamp(p, -half, half);
}

}  // namespace engine
