#pragma once
// A ball of `radius` around `center`; the largest axis of the object's scale applies.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  Vec3 center{0.0f};
  float radius = 0.5f;

  ShapeKey shapeKey() const override;
  Vec3 shapeCenter() const override { return center; }
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
  Vec3 LocalClosestPoint(const Vec3& p, const Vec3& scale) const override;

 private:
  float ScaledRadius(const Vec3& scale) const;
};

}  // namespace engine
