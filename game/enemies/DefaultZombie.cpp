#include "game/enemies/DefaultZombie.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/core/GameManager.h"
#include "game/core/Pause.h"
#include "game/enemies/Zombie.h"
#include "game/player/Player.h"

using engine::Vec3;

namespace {
constexpr int kEnemyLayerMask = 1 << 6;
constexpr float kStillVelocitySqr = 1e-10f;
// The path's end follows the player once it lies this share of the distance away: a turn of
// under 3 degrees where the zombie runs straight at the player, and a few centimetres at
// striking distance, while the crowd is spared a corridor move for every step the player takes.
constexpr float kReaimShare = 0.05f;
constexpr float kSmoothAnimation = 20;  // metres from the player
}  // namespace

// HitPlayer and OnDefeat are virtual, so a call through these entries reaches a subclass's
// override.
LR_COMPONENT(DefaultZombie) {
  type.Field("zombie", &DefaultZombie::zombie);
  type.Field("seekVisionRadius", &DefaultZombie::seekVisionRadius);
  type.Field("pursueVisionRadius", &DefaultZombie::pursueVisionRadius);
  type.Field("seekRadius", &DefaultZombie::seekRadius);
  type.Field("attackRadius", &DefaultZombie::attackRadius);
  type.Field("runSpeed", &DefaultZombie::runSpeed);
  type.Field("walkSpeed", &DefaultZombie::walkSpeed);
  type.Field("visionRadius", &DefaultZombie::visionRadius);
  type.Field("anim", &DefaultZombie::anim);
  type.Field("rb", &DefaultZombie::rb);
  type.Field("nav", &DefaultZombie::nav);
  type.Field("changeDirectionPeriod", &DefaultZombie::changeDirectionPeriod);
  type.Field("timeToChangeDirection", &DefaultZombie::timeToChangeDirection);
  type.Field("nextTargetPoint", &DefaultZombie::nextTargetPoint);
  type.Field("startPosition", &DefaultZombie::startPosition);
  type.Field("turnSpeed", &DefaultZombie::turnSpeed);
  type.Field("previousPosition", &DefaultZombie::previousPosition);
  type.Field("isRunning", &DefaultZombie::isRunning);
  type.Field("isWalking", &DefaultZombie::isWalking);
  type.Field("isAttacking", &DefaultZombie::isAttacking);
  type.Field("isAggressive", &DefaultZombie::isAggressive);
  type.Field("defaultVision", &DefaultZombie::defaultVision);
  type.Method("AddAggression", &DefaultZombie::AddAggression);
  type.Method("HitPlayer", &DefaultZombie::HitPlayer);
  type.Method("OnDefeat", &DefaultZombie::OnDefeat);
}

void DefaultZombie::Start() {
  startPosition = transform().position();
  rb = GetComponent<engine::Rigidbody>();
  anim = GetComponent<engine::Animator>();
  nav = GetComponent<engine::NavMeshAgent>();
  // Gives each zombie its own rate between 2 and 6, replacing any authored value.
  turnSpeed = engine::Random::Range(1.0f, 3.0f) * 100 * 0.02f;
  visionRadius = seekVisionRadius;
  // Saved before AddAggression can change the radii, so that Wander can restore them.
  defaultVision = {seekVisionRadius, pursueVisionRadius};
  previousPosition = transform().position();
}

void DefaultZombie::Update() {
  engine::NavMeshAgent* agent = nav.Get();
  if (agent) agent->speed = 0;
  Zombie* self = zombie.Get();
  if (Pause::paused || !self || self->health <= 0) return;
  GameManager* hub = GameManager::instance;
  Player* player = hub ? hub->player.Get() : nullptr;
  if (!player) return;

  const Vec3 playerPosition = player->transform().position();
  const Vec3 position = transform().position();
  const float d = engine::Distance(playerPosition, position);
  const bool inSight = d < visionRadius && std::abs(playerPosition.y - position.y) < 1;
  // Far from the player a body is a few dozen pixels tall: its running and idling step at
  // 30 or 15 Hz (its blows and whatever it is told still come on time). The animator is
  // told only of a change.
  if (const int step = d < kSmoothAnimation       ? 1
                       : d < 2 * kSmoothAnimation ? 2
                                                  : 4;
      step != animStep_)
    if (engine::Animator* a = anim.Get()) {
      a->stepInterval = step;
      animStep_ = step;
    }

  if (inSight && d > attackRadius) {
    Pursue(agent, playerPosition, d);
  } else if (inSight) {
    if (Attack(playerPosition)) {
      previousPosition = transform().position();
      return;
    }
  } else {
    Wander(agent, position);
  }
  // A zombie whose own strike felled it keeps its bar hidden.
  if (zombie->health > 0) ShowHealthBar(*zombie, d);
  previousPosition = transform().position();
}

void DefaultZombie::Pursue(engine::NavMeshAgent* agent, const Vec3& playerPosition,
                           float distanceToPlayer) {
  if (agent) {
    agent->speed = runSpeed;
    // Without a path (a search that failed, or none yet) it asks again every frame.
    if (engine::Distance(agent->destination(), playerPosition) > kReaimShare * distanceToPlayer ||
        !agent->hasPath())
      agent->SetDestination(playerPosition);
    // Until the agent moves its velocity has no direction to turn to.
    const Vec3 v = agent->velocity();
    if (glm::dot(v, v) >= kStillVelocitySqr) TurnTowards(v);
  }
  if (!isRunning) {
    if (anim) anim->SetBool("isRunning", true);
    isRunning = true;
    if (rb) rb->SetVelocity(Vec3(0.0f));
    visionRadius = pursueVisionRadius;
  }
  if (isWalking) {
    if (anim) anim->SetBool("isWalking", false);
    isWalking = false;
  }
}

// The first frame in reach starts the blow and returns false, so the health bar is still updated.
// Later frames only stop and turn, and return true until the cooldown clears isAttacking. A player
// who steps away and back within that time does not set off a second blow.
bool DefaultZombie::Attack(const Vec3& playerPosition) {
  if (rb) rb->SetVelocity(Vec3(0.0f));
  if (nav) nav->SetVelocity(Vec3(0.0f));
  TurnTowards(playerPosition - transform().position());
  if (isAttacking) return true;

  isAttacking = true;
  if (anim) {
    anim->SetBool("isRunning", false);
    anim->SetBool("isWalking", false);
  }
  isRunning = false;
  isWalking = false;
  if (anim) anim->SetTrigger("attack");
  Strike();
  return false;
}

void DefaultZombie::Strike() {
  // The routine belongs to this object, so it does not outlive the zombie.
  engine::Routines::Start(Hit(), &gameObject());
}

void DefaultZombie::Wander(engine::NavMeshAgent* agent, const Vec3& position) {
  if (rb) rb->SetVelocity(Vec3(0.0f));
  if (timeToChangeDirection < 0 || engine::Distance(position, nextTargetPoint) < 0.25f) {
    const float x = engine::Random::Range(-1.0f, 1.0f);
    const float z = engine::Random::Range(-1.0f, 1.0f);
    nextTargetPoint = startPosition + engine::Normalize(Vec3(x, 0, z)) * seekRadius;
    timeToChangeDirection = changeDirectionPeriod;
  } else {
    if (agent) {
      agent->speed = walkSpeed;
      // Asked again for the same point, the agent would only look it up on the mesh again.
      if (agent->destination() != nextTargetPoint || !agent->hasPath())
        agent->SetDestination(nextTargetPoint);
      const Vec3 v = agent->velocity();
      if (glm::dot(v, v) >= kStillVelocitySqr) TurnTowards(v);
    }
    timeToChangeDirection -= engine::Time::deltaTime();
  }
  if (isRunning) {
    if (anim) anim->SetBool("isRunning", false);
    isRunning = false;
    visionRadius = seekVisionRadius;
  }
  if (!isWalking) {
    if (anim) anim->SetBool("isWalking", true);
    isWalking = true;
  }
  if (isAggressive) {
    seekVisionRadius = defaultVision[0];
    pursueVisionRadius = defaultVision[1];
    isAggressive = false;
  }
}

// Hysteresis, so that the bar does not flicker at the edge.
void DefaultZombie::ShowHealthBar(const Zombie& self, float distanceToPlayer) {
  engine::Transform* barTransform = self.healthBar.Get();
  if (!barTransform) return;
  engine::GameObject& bar = barTransform->gameObject();
  if (bar.activeSelf() && distanceToPlayer > 8.5f)
    bar.SetActive(false);
  else if (!bar.activeSelf() && distanceToPlayer <= 7.5f)
    bar.SetActive(true);
}

void DefaultZombie::TurnTowards(const Vec3& direction) {
  engine::Transform& t = transform();
  const engine::Quat from = t.rotation();
  const float share = engine::Clamp01(turnSpeed * engine::Time::deltaTime());
  if (direction.y != 0 || from.x != 0 || from.z != 0 || (direction.x == 0 && direction.z == 0)) {
    t.SetRotation(engine::Slerp(from, engine::LookRotation(direction), share));
    return;
  }
  // Upright and turning level, as a zombie nearly always is: the same turn on the quaternions
  // about the vertical, (cos, sin) of half the heading, without their general arithmetic.
  const float length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
  const float c = direction.z / length, s = direction.x / length;
  float w, y;  // of the heading looked for; halved the way that keeps its precision
  if (c >= 0) {
    w = std::sqrt(0.5f * (1 + c));
    y = s / (2 * w);
  } else {
    y = std::copysign(std::sqrt(0.5f * (1 - c)), s);
    w = s / (2 * y);
  }
  if (from.w * w + from.y * y < 0) {  // the shorter way round
    w = -w;
    y = -y;
  }
  const float gap = std::sqrt((w - from.w) * (w - from.w) + (y - from.y) * (y - from.y));
  const float angle = 2 * std::asin(std::min(0.5f * gap, 1.0f)) * share;
  const float sine = std::copysign(std::sin(angle), from.w * y - from.y * w);
  const float cosine = std::cos(angle);
  t.SetRotation(
      engine::Quat(from.w * cosine - from.y * sine, 0, from.w * sine + from.y * cosine, 0));
}

// The attack cooldown; the zombie turns faster while it strikes.
engine::Routine DefaultZombie::Hit() {
  // Undone by the division at the end. Attack's isAttacking check keeps two cooldowns from
  // overlapping and multiplying the rate twice.
  turnSpeed *= 1.5f;
  co_await engine::WaitSeconds(1.25);
  // Drops a trigger the animator has not used yet, which would otherwise play an attack later.
  if (anim) anim->ResetTrigger("attack");
  isAttacking = false;
  turnSpeed /= 1.5f;
}

// Runs some time after Strike, so the distance is measured again and a player who has stepped back
// is missed.
void DefaultZombie::HitPlayer() {
  GameManager* hub = GameManager::instance;
  if (!zombie || !hub || !hub->player) return;
  Player& player = *hub->player;
  // Whatever the attack radius, a blow reaches no farther than this.
  if (engine::Distance(transform().position(), player.transform().position()) >= 1.3f) return;
  // Armor never absorbs a whole blow: damage 20 against armor 5 takes 15, and damage 5 against
  // armor 8 still takes 1.
  player.Damage(std::max(1, zombie->damage - player.armor));
  if (zombie->hitEffect && zombie->hitPosition)
    engine::Instantiate(*zombie->hitEffect, zombie->hitPosition->position(), engine::Identity());
}

void DefaultZombie::AddAggression() {
  if (isAggressive) return;
  GameManager* hub = GameManager::instance;
  if (!hub || !hub->player) return;
  const float s =
      engine::Distance(transform().position(), hub->player->transform().position()) + 0.1f;
  // Must come before seekVisionRadius is overwritten, or the gap between the two would be lost.
  // With radii 6 and 10 and the player 15 away, they become 15.1 and 19.1. The extra 0.1 puts the
  // player just inside.
  pursueVisionRadius = s + (pursueVisionRadius - seekVisionRadius);
  seekVisionRadius = s;
  visionRadius = pursueVisionRadius;
  // Set before the alarm spreads, so one that comes back from a neighbour stops at the first
  // check.
  isAggressive = true;

  std::vector<engine::Ref<engine::Collider>> neighbours;
  for (engine::Collider* c :
       engine::Physics::OverlapSphere(transform().position(), 3, kEnemyLayerMask))
    neighbours.emplace_back(c);
  engine::Routines::Start(DelayedAggression(std::move(neighbours)), &gameObject());
}

engine::Routine DefaultZombie::DelayedAggression(
    std::vector<engine::Ref<engine::Collider>> hitColliders) {
  // The list is taken by value because it must survive this wait, and held as Refs because a
  // neighbour may be destroyed meanwhile.
  co_await engine::WaitSeconds(0.25);
  for (auto& c : hitColliders) {
    if (!c) continue;
    engine::Transform* parent = c->transform().parent();
    if (!parent) continue;
    // Neighbours are stirred without damage: only their hit event runs.
    if (auto* neighbour = parent->gameObject().GetComponent<Zombie>()) neighbour->hitEvent.Invoke();
  }
}

void DefaultZombie::OnDefeat() {
  // Without its agent the fallen body is no longer steered.
  if (nav) engine::Destroy(*nav);
}
