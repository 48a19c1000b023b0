#pragma once
// The shape of an object for the physics world. Without a Rigidbody on its object or a parent
// it is static; otherwise it is part of that body. The object's scale applies to the shape.
// A trigger reports overlaps instead of colliding.

#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Aabb.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
struct ColliderEntry;
class Rigidbody;

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;
  float friction = 0.6f;
  float bounciness = 0.0f;

  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape.
  Aabb bounds() const;
  // The point of the shape nearest to `point`; the point itself when it lies inside.
  Vec3 ClosestPoint(const Vec3& point) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // What the shape is built from; the world rebuilds the shape when any of it changes.
  using ShapeKey = std::array<float, 8>;
  virtual ShapeKey shapeKey() const = 0;
  // Offset of the shape's centre in the object's own (unscaled) axes.
  virtual Vec3 shapeCenter() const { return Vec3(0.0f); }
  // The Bullet shape with `scale` applied, centred on the origin; null when there is none.
  virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const = 0;
  // Nearest point of the scaled shape to `p`, both in the shape's frame.
  virtual Vec3 LocalClosestPoint(const Vec3& p, const Vec3& scale) const = 0;
  // Solid shapes contain the points inside them; a triangle mesh is only a surface.
  virtual bool solid() const { return true; }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  ColliderEntry* entry_ = nullptr;
};

}  // namespace engine
