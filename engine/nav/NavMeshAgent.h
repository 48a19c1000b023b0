#pragma once
// A character that walks the navigation mesh: a handle to its agent in the crowd. The crowd
// steers it toward its destination around walls and other agents after the per-frame calls,
// and its position on the surface moves the object.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavMesh;

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;
  float angularSpeed = 120;  // degrees per second, while updateRotation turns the object
  float acceleration = 8;
  float stoppingDistance = 0;  // comes to rest this far from the destination
  float radius = 0.5f;
  float height = 2;
  bool updateRotation = true;  // turn the object toward where it walks
  bool isStopped = false;      // brakes and keeps the path

  // False when the target is too far from the mesh (the old path is kept), or while the agent
  // is not on the mesh yet (it sets out once it is).
  bool SetDestination(const Vec3& target);
  Vec3 destination() const;
  Vec3 velocity() const;
  // Moves the agent at `v` for this frame instead of its own steering; the crowd still
  // pushes it out of the agents it overlaps.
  void SetVelocity(const Vec3& v);
  // Along the path; infinite while the path is not known yet.
  float remainingDistance() const;
  bool hasPath() const;
  bool pathPending() const;
  bool isOnNavMesh() const;
  // Puts the agent on the mesh at the point nearest to `position`, without a path.
  bool Warp(const Vec3& position);
  void ResetPath();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMesh;
  NavMesh* navMesh_ = nullptr;  // cleared by the mesh when it goes first
  int crowdIndex_ = -1;
  bool hasDestination_ = false;
  Vec3 destination_{0.0f};
  Vec3 plannedDestination_{0.0f};  // where the last full path search aimed
  bool hasVelocityOverride_ = false;
  Vec3 velocityOverride_{0.0f};
  Vec3 stepStart_{0.0f};
  Vec3 lastPosition_{0.0f};  // where the agent last put the object (or tried to)
  // The ground under the last point of the mesh the agent stood on: looked up again only once
  // it moves (an agent at rest, striking or waiting, keeps its point).
  Vec3 groundedFrom_{NAN};
  Vec3 ground_{0.0f};
  bool warnedOffMesh_ = false;
};

}  // namespace engine
