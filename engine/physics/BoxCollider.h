#pragma once
// A box, `size` long along the object's axes, around `center`.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vec3 center{0.0f};
  Vec3 size{1.0f};

  ShapeKey shapeKey() const override;
  Vec3 shapeCenter() const override { return center; }
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
  Vec3 LocalClosestPoint(const Vec3& p, const Vec3& scale) const override;
};

}  // namespace engine
