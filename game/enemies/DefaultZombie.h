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
  engine::Ref<Zombie> zombie;
  float seekVisionRadius = 0;
  float pursueVisionRadius = 0;
  float seekRadius = 0;
  float attackRadius = 0;
  float runSpeed = 0;
  float walkSpeed = 0;
  float visionRadius = 0;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::NavMeshAgent> nav;
  float changeDirectionPeriod = 0;
  float timeToChangeDirection = 0;
  engine::Vec3 nextTargetPoint{0.0f};
  engine::Vec3 startPosition{0.0f};
  float turnSpeed = 0;
  engine::Vec3 previousPosition{0.0f};
  bool isRunning = false;
  bool isWalking = false;
  bool isAttacking = false;
  bool isAggressive = false;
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
  void Pursue(const engine::Vec3& playerPosition, float distanceToPlayer);
  // True when the frame's work ends here, while a blow is under way.
  bool Attack(const engine::Vec3& playerPosition);
  void Wander();
  void ShowHealthBar(float distanceToPlayer);
  void TurnTowards(const engine::Vec3& direction);

  int animStep_ = 1;  // the animator's stepInterval as last set

  engine::Routine Hit();
  engine::Routine DelayedAggression(std::vector<engine::Ref<engine::Collider>> hitColliders);
};
