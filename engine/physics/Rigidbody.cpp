/*
 * Passes what game code asks of a body on to the Bullet body that PhysicsWorld holds for it.
 * Enabling registers the component and disabling removes it, and world_ tells the two states
 * apart. While it is set, reads and writes go to the Bullet body; while it is null, velocities are
 * kept in the component, poses go to the transform, and forces are dropped. Velocity setters and
 * force calls run Refresh before they use the Bullet body.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

LR_ENUM(ForceMode, {"Force", ForceMode::Force}, {"Impulse", ForceMode::Impulse},
        {"VelocityChange", ForceMode::VelocityChange}, {"Acceleration", ForceMode::Acceleration});
LR_ENUM(RigidbodyConstraints, {"None", RigidbodyConstraints::None},
        {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
        {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
        {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
        {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
        {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
        {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
        {"FreezePosition", RigidbodyConstraints::FreezePosition},
        {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
        {"FreezeAll", RigidbodyConstraints::FreezeAll});

LR_COMPONENT(Rigidbody) {
  type.Field("mass", &Rigidbody::mass);
  type.Field("drag", &Rigidbody::drag);
  type.Field("angularDrag", &Rigidbody::angularDrag);
  type.Field("useGravity", &Rigidbody::useGravity);
  type.Field("isKinematic", &Rigidbody::isKinematic);
  type.Field("constraints", &Rigidbody::constraints);
}

namespace {
btVector3 Bt(const Vec3& v) {
  return {v.x, v.y, v.z};
}
Vec3 ToVec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
}  // namespace

Rigidbody::~Rigidbody() {
  // Normally gone through OnDisable already; leave quietly if not.
  if (world_) world_->Remove(*this, true);
}

void Rigidbody::OnEnable() {
  // A component already registered is left alone, so a second enable cannot add it twice.
  if (!world_) Engine::Current().System<PhysicsWorld>().Add(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Remove(*this);
}

Vec3 Rigidbody::velocity() const {
  return world_ ? ToVec(world_->BulletBody(const_cast<Rigidbody&>(*this)).getLinearVelocity())
                : velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  if (!world_) {
    velocity_ = v;
    return;
  }
  // Must precede the read of the linear factor below, which decides the axes that may move.
  world_->Refresh(*this);
  btRigidBody& body = world_->BulletBody(*this);
  // Frozen axes stay still whatever is asked.
  btVector3 next = Bt(v) * body.getLinearFactor();
  // Wakes the body only on a real change, so code that sets the same velocity each step does not
  // keep it from falling asleep. With factor (1, 0, 1), asking for (3, 5, 0) gives (3, 0, 0);
  // asking again wakes nothing.
  if (next != body.getLinearVelocity()) body.activate(true);
  body.setLinearVelocity(next);
}

Vec3 Rigidbody::angularVelocity() const {
  return world_ ? ToVec(world_->BulletBody(const_cast<Rigidbody&>(*this)).getAngularVelocity())
                : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (!world_) {
    angularVelocity_ = w;
    return;
  }
  world_->Refresh(*this);
  btRigidBody& body = world_->BulletBody(*this);
  btVector3 next = Bt(w) * body.getAngularFactor();
  if (next != body.getAngularVelocity()) body.activate(true);
  body.setAngularVelocity(next);
}

// While registered this is the simulated pose, which can differ from the transform until a
// transform change is taken up.
Vec3 Rigidbody::position() const {
  if (!world_) return transform().position();
  return ToVec(world_->BulletBody(const_cast<Rigidbody&>(*this)).getWorldTransform().getOrigin());
}

void Rigidbody::SetPosition(const Vec3& p) {
  // The transform goes first because Teleport is handed no pose of its own.
  transform().SetPosition(p);
  if (world_) world_->Teleport(*this);
}

Quat Rigidbody::rotation() const {
  if (!world_) return transform().rotation();
  btQuaternion q =
      world_->BulletBody(const_cast<Rigidbody&>(*this)).getWorldTransform().getRotation();
  // Quat takes w first, while Bullet's own constructor takes it last; mixing them up would still
  // compile.
  return Quat(q.w(), q.x(), q.y(), q.z());
}

void Rigidbody::SetRotation(const Quat& r) {
  transform().SetRotation(r);
  if (world_) world_->Teleport(*this);
}

void Rigidbody::MovePosition(const Vec3& p) {
  if (world_)
    world_->Move(*this, &p, nullptr);
  else
    transform().SetPosition(p);
}

void Rigidbody::MoveRotation(const Quat& r) {
  if (world_)
    world_->Move(*this, nullptr, &r);
  else
    transform().SetRotation(r);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (!world_) return;
  world_->Refresh(*this);
  if (isKinematic) return;
  btRigidBody& body = world_->BulletBody(*this);
  body.activate(true);
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(Bt(force));
      break;
    case ForceMode::Acceleration:
      // Dividing by the inverse mass multiplies by the mass: at mass 4, an acceleration of 3
      // becomes a force of 12. The test avoids dividing by zero for a body of infinite mass.
      if (body.getInvMass() > 0) body.applyCentralForce(Bt(force) / body.getInvMass());
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(Bt(force));
      break;
    case ForceMode::VelocityChange:
      // Sets the velocity directly, so the frozen axes must be masked here; Bullet's force and
      // impulse calls apply the factor themselves.
      body.setLinearVelocity(body.getLinearVelocity() + Bt(force) * body.getLinearFactor());
      break;
  }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!world_) return;
  world_->Refresh(*this);
  if (isKinematic) return;
  btRigidBody& body = world_->BulletBody(*this);
  body.activate(true);
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(Bt(torque));
      break;
    case ForceMode::Acceleration: {
      // Torque = world inertia × angular acceleration.
      const btMatrix3x3& turn = body.getWorldTransform().getBasis();
      // Inertia is a plain per-axis vector only in the body's own axes, so the vector is turned
      // into them (the transpose undoes the rotation), scaled, then turned back. For a body turned
      // 90 degrees about z with inertia (1, 5, 1), (3, 0, 0) becomes (0, -3, 0), then (0, -15, 0),
      // then a torque of (15, 0, 0).
      btVector3 local = turn.transpose() * Bt(torque);
      body.applyTorque(turn * (local * body.getLocalInertia()));
      break;
    }
    case ForceMode::Impulse:
      body.applyTorqueImpulse(Bt(torque));
      break;
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() + Bt(torque) * body.getAngularFactor());
      break;
  }
}

void Rigidbody::Sleep() {
  if (!world_ || isKinematic) return;
  btRigidBody& body = world_->BulletBody(*this);
  // Cleared first so that no old motion is left to resume when the body wakes.
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (world_) world_->BulletBody(*this).activate(true);
}

// A body that Bullet merely marks as wanting to sleep still counts as awake, and an unregistered
// one is never asleep.
bool Rigidbody::IsSleeping() const {
  return world_ &&
         world_->BulletBody(const_cast<Rigidbody&>(*this)).getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
