/*
 * Passes a component's calls on to the navigation mesh it is registered with, and gives a plain
 * answer when there is none. The request itself (destination, velocity override) stays in the
 * agent's own fields, which the mesh can reach as a friend. Nothing here sets navMesh_ or the
 * crowd index; a negative index means the agent is not standing on the mesh.
 */
#include "engine/nav/NavMeshAgent.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/nav/NavMesh.h"

namespace engine {

LR_COMPONENT(NavMeshAgent) {
  type.Field("speed", &NavMeshAgent::speed);
  type.Field("angularSpeed", &NavMeshAgent::angularSpeed);
  type.Field("acceleration", &NavMeshAgent::acceleration);
  type.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
  type.Field("radius", &NavMeshAgent::radius);
  type.Field("height", &NavMeshAgent::height);
  type.Field("updateRotation", &NavMeshAgent::updateRotation);
  type.Field("isStopped", &NavMeshAgent::isStopped);
  type.Method("ResetPath", &NavMeshAgent::ResetPath);
}

void NavMeshAgent::OnEnable() {
  Engine::Current().System<NavMesh>().Register(*this);
}

void NavMeshAgent::OnDisable() {
  if (navMesh_) navMesh_->Unregister(*this);
}

// The target is stored first because RequestDestination is handed only the agent. A refusal puts
// the previous destination back, while an agent off the mesh keeps the new one despite the false.
bool NavMeshAgent::SetDestination(const Vec3& target) {
  if (!navMesh_) return false;
  const Vec3 previous = destination_;
  const bool hadOne = hasDestination_;
  destination_ = target;
  hasDestination_ = true;
  // Before the agent stands on the mesh the destination waits for it.
  if (crowdIndex_ < 0) return false;
  if (navMesh_->RequestDestination(*this)) return true;
  destination_ = previous;
  hasDestination_ = hadOne;
  return false;
}

Vec3 NavMeshAgent::destination() const {
  return hasDestination_ ? destination_ : transform().position();
}

Vec3 NavMeshAgent::velocity() const {
  if (hasVelocityOverride_) return velocityOverride_;
  return navMesh_ ? navMesh_->Velocity(*this) : Vec3(0.0f);
}

void NavMeshAgent::SetVelocity(const Vec3& v) {
  if (crowdIndex_ < 0) return;
  velocityOverride_ = v;
  hasVelocityOverride_ = true;
}

// A destination without a mesh gives infinity rather than 0, so it cannot pass for an arrival.
float NavMeshAgent::remainingDistance() const {
  if (!hasDestination_) return 0;
  return navMesh_ ? navMesh_->RemainingDistance(*this) : INFINITY;
}

bool NavMeshAgent::hasPath() const {
  return navMesh_ && navMesh_->HasPath(*this);
}
bool NavMeshAgent::pathPending() const {
  return navMesh_ && navMesh_->PathPending(*this);
}
bool NavMeshAgent::isOnNavMesh() const {
  return crowdIndex_ >= 0;
}

bool NavMeshAgent::Warp(const Vec3& position) {
  return navMesh_ && navMesh_->Warp(*this, position);
}

// The flag is cleared even without a mesh, so a waiting destination is dropped too.
void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  if (navMesh_) navMesh_->ResetPath(*this);
}

}  // namespace engine
