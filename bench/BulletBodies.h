#pragma once
// Upright capsules on a floor, made straight on Bullet with nothing of the engine around it: the
// physics half of the yardstick for zombies. Each frame every body takes the velocity its
// crowd agent chose and the world steps at the game's fixed step, as the engine's bodies do.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace bench {

class BulletBodies {
 public:
  static constexpr float kFixedStep = 0.02f;

  BulletBodies(const std::vector<engine::Vec3>& starts, float radius, float height, float mass)
      : dispatcher_(&configuration_),
        world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
        floorShape_(btVector3(100, 0.5f, 100)),
        capsule_(radius, height - 2 * radius) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    floor_ = std::make_unique<btRigidBody>(0, nullptr, &floorShape_);
    floor_->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world_.addRigidBody(floor_.get());
    btVector3 inertia;
    capsule_.calculateLocalInertia(mass, inertia);
    for (const engine::Vec3& at : starts) {
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &capsule_, inertia);
      info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y + height / 2, at.z));
      auto body = std::make_unique<btRigidBody>(info);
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

 private:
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
