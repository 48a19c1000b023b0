/*
 * Treats a capsule as a line segment with a radius around it. Scaled works out both numbers for
 * CreateShape and LocalClosestPoint, so the simulated shape and the nearest point agree.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/data/Reflection.h"

namespace engine {

LR_COMPONENT(CapsuleCollider) {
  type.Base<Collider>();
  type.Field("center", &CapsuleCollider::center);
  type.Field("radius", &CapsuleCollider::radius);
  type.Field("height", &CapsuleCollider::height);
  type.Field("direction", &CapsuleCollider::direction);
}

Collider::ShapeKey CapsuleCollider::shapeKey() const {
  return {center.x, center.y, center.z, radius, height, float(direction), 0, 0};
}

void CapsuleCollider::Scaled(const Vec3& scale, float& r, float& halfLine) const {
  Vec3 s = glm::abs(scale);
  int axis = Axis();
  // The cross-section must stay round, so the larger of the two sideways scales sets the radius.
  float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  r = std::abs(radius) * across;
  // Radius 0.5 and height 2 leave 0.5; a height of 0.6 would go negative and becomes 0, a sphere.
  halfLine = std::max(0.0f, std::abs(height) * s[axis] * 0.5f - r);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& scale) const {
  float r, halfLine;
  Scaled(scale, r, halfLine);
  // Bullet's height leaves out the caps, hence twice halfLine.
  switch (Axis()) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(r, halfLine * 2);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(r, halfLine * 2);
    default:
      return std::make_unique<btCapsuleShape>(r, halfLine * 2);
  }
}

Vec3 CapsuleCollider::LocalClosestPoint(const Vec3& p, const Vec3& scale) const {
  float r, halfLine;
  Scaled(scale, r, halfLine);
  Vec3 onLine(0.0f);
  onLine[Axis()] = Clamp(p[Axis()], -halfLine, halfLine);
  Vec3 out = p - onLine;
  float d = glm::length(out);
  return d <= r ? p : onLine + out * (r / d);
}

}  // namespace engine
