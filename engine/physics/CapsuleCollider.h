#pragma once
// A capsule `height` long from end to end (caps included) along the axis `direction`
// (0 = X, 1 = Y, 2 = Z), of `radius`, around `center`.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  Vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  ShapeKey shapeKey() const override;
  Vec3 shapeCenter() const override { return center; }
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
  Vec3 LocalClosestPoint(const Vec3& p, const Vec3& scale) const override;

 private:
  int Axis() const { return direction >= 0 && direction <= 2 ? direction : 1; }
  // Scaled radius and half the length of the straight part between the caps.
  void Scaled(const Vec3& scale, float& r, float& halfLine) const;
};

}  // namespace engine
