/*
 * Keeps a collider registered with the physics world and answers questions about its shape. While
 * world_ is set, bounds, nearest points and the attached body come from the world; otherwise they
 * are worked out from the transform and the virtual shape methods.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

LR_COMPONENT(Collider) {
  type.Field("isTrigger", &Collider::isTrigger);
  type.Field("friction", &Collider::friction);
  type.Field("bounciness", &Collider::bounciness);
}

Collider::~Collider() {
  // Normally gone through OnDisable already; leave quietly if not.
  if (world_) {
    // The derived part is already destroyed here, so nothing called from this point may rely on
    // shapeKey or CreateShape.
    world_->Remove(*this, true);
    world_->Forget(*this);
  }
}

void Collider::OnEnable() {
  if (!world_) Engine::Current().System<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Remove(*this);
}

void Collider::OnDestroy() {
  PhysicsWorld* world = world_;
  // world_ may be null by now, yet Forget still has to run, so the world is looked up if an engine
  // exists.
  if (!world && Engine::HasCurrent()) world = Engine::Current().FindSystem<PhysicsWorld>();
  if (!world) return;
  world->Remove(*this);
  world->Forget(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (world_) return world_->AttachedBody(*this);
  return gameObject().GetComponentInParent<Rigidbody>();
}

namespace {
// The shape's frame from the transform, for a collider outside the world.
void Frame(const Collider& c, Vec3& position, Quat& rotation) {
  const Transform& t = c.transform();
  position = t.TransformPoint(c.shapeCenter());
  rotation = t.rotation();
}
}  // namespace

Aabb Collider::bounds() const {
  if (world_) return world_->Bounds(*this);
  // Outside the world each call builds a temporary shape.
  auto shape = CreateShape(transform().lossyScale());
  Vec3 p;
  Quat r;
  Frame(*this, p, r);
  // Without a shape the box has no size and sits at the shape's centre.
  if (!shape) return {p, Vec3(0.0f)};
  btVector3 lo, hi;
  shape->getAabb(btTransform(btQuaternion(r.x, r.y, r.z, r.w), btVector3(p.x, p.y, p.z)), lo, hi);
  btVector3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
  return {Vec3(c.x(), c.y(), c.z()), Vec3(e.x(), e.y(), e.z())};
}

Vec3 Collider::ClosestPoint(const Vec3& point) const {
  if (world_) return world_->ClosestPoint(*this, point);
  Vec3 p;
  Quat r;
  Frame(*this, p, r);
  // Undoes position and rotation but not scale, which LocalClosestPoint applies itself; distances
  // therefore stay in world units.
  Vec3 local = glm::inverse(r) * (point - p);
  return p + r * LocalClosestPoint(local, transform().lossyScale());
}

}  // namespace engine
