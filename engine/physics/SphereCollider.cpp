/*
 * Builds Bullet's ball and answers closest-point queries from one scaled radius, so both describe
 * the same surface.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/data/Reflection.h"

namespace engine {

LR_COMPONENT(SphereCollider) {
  type.Base<Collider>();
  type.Field("center", &SphereCollider::center);
  type.Field("radius", &SphereCollider::radius);
}

Collider::ShapeKey SphereCollider::shapeKey() const {
  return {center.x, center.y, center.z, radius, 0, 0, 0, 0};
}

float SphereCollider::ScaledRadius(const Vec3& scale) const {
  // Mirrored axes count by size: radius 0.5 with scale (1, -3, 2) gives 1.5.
  Vec3 s = glm::abs(scale);
  return std::abs(radius) * std::max({s.x, s.y, s.z});
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& scale) const {
  return std::make_unique<btSphereShape>(ScaledRadius(scale));
}

Vec3 SphereCollider::LocalClosestPoint(const Vec3& p, const Vec3& scale) const {
  float r = ScaledRadius(scale);
  float d = glm::length(p);
  // Points inside are returned as they are, which also keeps d = 0 out of the division.
  return d <= r ? p : p * (r / d);
}

}  // namespace engine
