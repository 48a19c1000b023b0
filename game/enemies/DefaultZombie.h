#pragma once
// The melee zombie: wanders around where it appeared, notices the player within its vision
// radius, runs after the player on the navigation mesh, stops at striking distance to turn and
// strike, and gives up when the player escapes. A hit makes it aggressive, and a quarter of a
// second later it stirs the zombies around it. The blow lands through the attack animation's
// HitPlayer event.

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

namespace engine {
class Animator;
class Collider;
class NavMeshAgent;
class Rigidbody;
}  // namespace engine

class Zombie;

class DefaultZombie : public engine::Component {
 public:
  // What Update reads every frame comes first, so that it shares the fewest cache lines.
  engine::Ref<engine::NavMeshAgent> nav;
  engine::Ref<Zombie> zombie;
  float visionRadius = 0;
  float attackRadius = 0;
  float runSpeed = 0;
  float turnSpeed = 0;
  engine::Vec3 previousPosition{0.0f};
  bool isRunning = false;
  bool isWalking = false;
  bool isAttacking = false;
  bool isAggressive = false;

 private:
  int animStep_ = 1;  // the animator's stepInterval as last set

 public:
  float seekVisionRadius = 0;
  float pursueVisionRadius = 0;
  float seekRadius = 0;
  float walkSpeed = 0;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Rigidbody> rb;
  float changeDirectionPeriod = 0;
  float timeToChangeDirection = 0;
  engine::Vec3 nextTargetPoint{0.0f};
  engine::Vec3 startPosition{0.0f};
  std::array<float, 2> defaultVision{0, 0};  // the authored seek and pursue vision radii

  void Start() override;
  void Update() override;

  void AddAggression();
  virtual void HitPlayer();
  virtual void OnDefeat();

 protected:
  // What reaching striking distance starts: the blow and its cooldown.
  virtual void Strike();

 private:
  // The agent is the one Update found on the object, or null.
  void Pursue(engine::NavMeshAgent* agent, const engine::Vec3& playerPosition,
              float distanceToPlayer);
  // True when the frame's work ends here, while a blow is under way.
  bool Attack(const engine::Vec3& playerPosition);
  void Wander(engine::NavMeshAgent* agent, const engine::Vec3& position);
  void ShowHealthBar(const Zombie& self, float distanceToPlayer);
  void TurnTowards(const engine::Vec3& direction);

  engine::Routine Hit();
  engine::Routine DelayedAggression(std::vector<engine::Ref<engine::Collider>> hitColliders);
};
