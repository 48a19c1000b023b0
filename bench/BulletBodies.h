#pragma once
// Upright capsules on a floor, made straight on Bullet with nothing of the engine around it: the
// physics half of the yardstick for zombies. Dynamic bodies take the velocity their crowd agent
// chose each frame; kinematic ones are put where their agent stands at each fixed step. The
// world steps at the game's fixed step, as the engine's bodies do.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace bench {

class BulletBodies {
 public:
  static constexpr float kFixedStep = 0.02f;
  enum class Motion { Dynamic, Kinematic };

  BulletBodies(const std::vector<engine::Vec3>& starts, float radius, float height, float mass,
               Motion motion = Motion::Dynamic)
      : height_(height),
        dispatcher_(&configuration_),
        world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
        floorShape_(btVector3(100, 0.5f, 100)),
        capsule_(radius, height - 2 * radius) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    floor_ = std::make_unique<btRigidBody>(0, nullptr, &floorShape_);
    floor_->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world_.addRigidBody(floor_.get());
    if (motion == Motion::Kinematic) mass = 0;  // moved, never pushed
    btVector3 inertia(0, 0, 0);
    if (mass > 0) capsule_.calculateLocalInertia(mass, inertia);
    for (const engine::Vec3& at : starts) {
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &capsule_, inertia);
      info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y + height / 2, at.z));
      auto body = std::make_unique<btRigidBody>(info);
      if (motion == Motion::Kinematic)
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setAngularFactor(0);  // frozen rotation
      body->setActivationState(DISABLE_DEACTIVATION);
      world_.addRigidBody(body.get());
      bodies_.push_back(std::move(body));
    }
  }
  ~BulletBodies() {
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
    world_.removeRigidBody(floor_.get());
  }
  BulletBodies(const BulletBodies&) = delete;
  BulletBodies& operator=(const BulletBodies&) = delete;

  // One frame: the bodies take their agents' velocities; the world steps as time has come.
  void Step(const std::vector<engine::Vec3>& velocities, float dt) {
    for (size_t i = 0; i < bodies_.size() && i < velocities.size(); ++i) {
      const btVector3 v = bodies_[i]->getLinearVelocity();
      bodies_[i]->setLinearVelocity(btVector3(velocities[i].x, v.y(), velocities[i].z));
    }
    world_.stepSimulation(dt, 8, kFixedStep);
  }

  // One frame of kinematic bodies: at each fixed step that has come, every body is put where
  // its agent stands and the world steps.
  void Move(const std::vector<engine::Vec3>& positions, float dt) {
    accumulator_ += dt;
    for (int steps = 0; accumulator_ >= kFixedStep && steps < 8; ++steps) {
      accumulator_ -= kFixedStep;
      for (size_t i = 0; i < bodies_.size() && i < positions.size(); ++i) {
        const engine::Vec3& p = positions[i];
        bodies_[i]->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y + height_ / 2, p.z)));
      }
      world_.stepSimulation(kFixedStep, 0, kFixedStep);
    }
  }

 private:
  float height_;
  float accumulator_ = 0;
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  btBoxShape floorShape_;
  btCapsuleShape capsule_;
  std::unique_ptr<btRigidBody> floor_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

}  // namespace bench
