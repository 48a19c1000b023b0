#include "game/player/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/MultiAimConstraint.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/platform/Vibration.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/MeleeWeapon.h"
#include "game/combat/Weapon.h"
#include "game/core/GameManager.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryUI.h"
#include "game/player/FixedTouchField.h"
#include "game/player/FreeClimb.h"
#include "game/player/Player.h"
#include "game/player/Wall.h"
#include "game/world/FadeCheck.h"

using engine::Input;
using engine::Quat;
using engine::RaycastHit;
using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;
using engine::Time::deltaTime;
using engine::Time::fixedDeltaTime;
namespace vec3 = engine::vec3;

LR_COMPONENT(PlayerController) {
  type.Field("player", &PlayerController::player);
  type.Field("target", &PlayerController::target);
  type.Field("isActive", &PlayerController::isActive);
  type.Field("cameraPole", &PlayerController::cameraPole);
  type.Field("graphics", &PlayerController::graphics);
  type.Field("forwardObject", &PlayerController::forwardObject);
  type.Field("joystick", &PlayerController::joystick);
  type.Field("touchField", &PlayerController::touchField);
  type.Field("backFix", &PlayerController::backFix);
  type.Field("visionDistance", &PlayerController::visionDistance);
  type.Field("climbing", &PlayerController::climbing);
  type.Field("fadeCheck", &PlayerController::fadeCheck);
  type.Field("isClimbing", &PlayerController::isClimbing);
  type.Field("groundEffect", &PlayerController::groundEffect);
  type.Field("stepSmooth", &PlayerController::stepSmooth);
  type.Field("stepRayLower", &PlayerController::stepRayLower);
  type.Field("stepRayHigher", &PlayerController::stepRayHigher);
  type.Field("isShooting", &PlayerController::isShooting);
  type.Field("toTargetChange", &PlayerController::toTargetChange);
  type.Field("weaponReady", &PlayerController::weaponReady);
  type.Field("moveSpeed", &PlayerController::moveSpeed);
  type.Field("cameraSensitivity", &PlayerController::cameraSensitivity);
  type.Field("isMoving", &PlayerController::isMoving);
  type.Field("isFalling", &PlayerController::isFalling);
  type.Field("isRolling", &PlayerController::isRolling);
  type.Field("isUsingSpecial", &PlayerController::isUsingSpecial);
  type.Field("lastDirection", &PlayerController::lastDirection);
  type.Field("animationIsRunning", &PlayerController::animationIsRunning);
  type.Method("ResetInput", &PlayerController::ResetInput);
  type.Method("Roll", &PlayerController::Roll);
  type.Method("DoubleJump", &PlayerController::DoubleJump);
  type.Method("StartClimbing", &PlayerController::StartClimbing);
  type.Method("EndClimbing", &PlayerController::EndClimbing);
  type.Method("ClimbUp", &PlayerController::ClimbUp);
  type.Method("StopClimbing", &PlayerController::StopClimbing);
  type.Method("ActivateWeapon", &PlayerController::ActivateWeapon);
}

namespace {

// Speeds and inputs below this count as zero.
constexpr float kMoving = 0.01f;

// A contact whose surface faces up at least this much (60 degrees of slope) bears the feet.
constexpr float kGroundNormal = 0.5f;

// Every probe of the movement looks at layer 0 only and passes through triggers.
bool Probe(const Vec3& origin, const Vec3& direction, float length, RaycastHit* hit = nullptr) {
  RaycastHit ignored;
  return engine::Physics::Raycast(origin, direction, hit ? *hit : ignored, length, 1 << 0, false);
}

Vec3 Horizontal(const Vec3& v) {
  return Vec3(v.x, 0, v.z);
}

}  // namespace

void PlayerController::Awake() {
  rb = GetComponent<engine::Rigidbody>();
  collider = GetComponent<engine::CapsuleCollider>();
  anim = graphics ? graphics->GetComponent<engine::Animator>() : nullptr;
  PutWeaponAway();
}

void PlayerController::Start() {
  leftFingerId = -1;
  rightFingerId = -1;
  // An odd width rounds down: 1081 pixels give 540.
  halfScreenWidth = static_cast<float>(Input::screenWidth() / 2);
}

void PlayerController::Update() {
  GetTouchInput();
  if (rightFingerId != -1) LookAround();

  if (!weaponReady || isClimbing)
    target = nullptr;
  else if (!InventoryScreenShowing())
    DetectEnemies();

  // Animations that lift the model (the climb-up) lift the root instead; sideways offsets
  // are dropped, the climb-up slides the root itself.
  if (graphics && graphics->localPosition().y != 0) {
    transform().SetPosition(transform().position() + vec3::up * graphics->localPosition().y);
    graphics->SetLocalPosition(Vec3(0.0f));
  }

  if (!isActive) return;

  if (anim) {
    anim->SetBool("isRunning", false);
    anim->SetBool("hasTarget", target || isShooting);
  }

  const Vec2 handle = joystick ? Vec2(joystick->transform().localPosition()) : Vec2(0.0f);
  CountDownClimbingDelay();

  if (!rb || !graphics) return;
  if (isFalling)
    FallingStep(handle.x, handle.y);
  else if (isClimbing)
    ClimbingStep(handle.x, handle.y);
  else
    GroundStep(handle.x, handle.y);
}

// ---- Touch tracking and look ----

void PlayerController::GetTouchInput() {
  for (int i = 0; i < Input::touchCount(); ++i) {
    const engine::Touch& touch = Input::GetTouch(i);
    switch (touch.phase) {
      case TouchPhase::Began:
        // A second thumb on the joystick's half may still become the look finger.
        if ((touch.position.x < halfScreenWidth) != leftHanded && leftFingerId == -1)
          leftFingerId = touch.fingerId;
        else if (touchField && touchField->Pressed && rightFingerId == -1) {
          rightFingerId = touch.fingerId;
          // The last drag of a finger that flicked off the glass is no move of this one.
          lookInput = Vec2(0.0f);
        }
        break;
      case TouchPhase::Moved:
        if (touch.fingerId == rightFingerId && touchField)
          lookInput = touchField->TouchDist * cameraSensitivity * deltaTime();
        break;
      case TouchPhase::Stationary:
        if (touch.fingerId == rightFingerId) lookInput = Vec2(0.0f);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (touch.fingerId == leftFingerId) {
          leftFingerId = -1;
          isMoving = false;
        } else if (touch.fingerId == rightFingerId) {
          rightFingerId = -1;
        }
        break;
    }
  }
}

void PlayerController::LookAround() {
  // Standing, only the root and the camera turn and the model keeps its facing in the world;
  // running, both turn together.
  if (!isMoving && graphics) graphics->Rotate(Vec3(0, -lookInput.x, 0));
  transform().Rotate(Vec3(0, lookInput.x, 0));
}

void PlayerController::ResetInput() {
  leftFingerId = -1;
  rightFingerId = -1;
}

// ---- The three movement branches ----

void PlayerController::FallingStep(float jx, float jy) {
  const Vec3 feet = transform().position();
  Vec3 velocity = rb->velocity();

  // Landing is near: show it, unless the wall ahead is one the player may not climb.
  if (velocity.y < 0 && Probe(feet, velocity, 3)) {
    RaycastHit wall;
    if (!Probe(feet, velocity - vec3::up * velocity.y, 2, &wall) ||
        !wall.collider->gameObject().CompareTag("Wall") || CanClimb(*wall.collider)) {
      if (anim) {
        anim->ResetTrigger("jump");
        anim->SetTrigger("grounded");
      }
    }
  }

  // Steering in the air keeps the horizontal speed; a body almost at rest gets most of a run.
  float speed = glm::length(Vec2(velocity.x, velocity.z));
  if (speed < kMoving) speed = 0.925f * moveSpeed;
  const Vec2 direction = engine::Normalize(Vec2(jx, jy));
  const Vec3 steer =
      transform().right() * (speed * direction.x) + transform().forward() * (speed * direction.y);
  if (!Probe(feet, steer, 0.4f)) rb->SetVelocity(steer + vec3::up * velocity.y);

  if (glm::length(Vec2(jx, jy)) < kMoving) return;
  velocity = rb->velocity();
  graphics->SetRotation(engine::Slerp(
      graphics->rotation(), engine::LookRotation(Horizontal(velocity)), 9 * fixedDeltaTime()));
  lastDirection = Vec3(jx, jy, 0);
}

void PlayerController::ClimbingStep(float jx, float jy) {
  Vec3 direction = transform().right() * jx + transform().forward() * jy;
  // With the thumb off, toward the wall being climbed: the model may not face it yet when the
  // wall was touched beside it.
  if (jx == 0 && jy == 0)
    direction = climbing && climbing->helper ? climbing->helper->forward() : graphics->forward();
  if (Probe(transform().position(), direction, 1)) {
    ClimbTick();
    return;
  }

  // Nothing within reach in the pushed direction: leap backward off the wall.
  CancelClimb();
  if (anim) {
    anim->SetTrigger("jump");
    anim->ResetTrigger("grounded");
  }
  rb->SetVelocity(-engine::Normalize(graphics->forward()) * moveSpeed * 2.75f +
                  transform().up() * 6.25f);
  animationIsRunning = true;
  SetAimWeight(1);
  isFalling = true;
}

void PlayerController::GroundStep(float jx, float jy) {
  if (animationIsRunning) return;
  groundBelow.reset();
  Move(jx, jy);
  if (animationIsRunning) return;

  // Ground underfoot but none ahead along the run: leap off the edge. Standing still, the ray
  // ahead is the one below, cut to 1.5 m.
  const GroundBelow below = ProbeGroundBelow();
  auto groundAhead = [&] {
    const Vec3 ahead = rb->velocity() / 6.0f - vec3::up;
    if (ahead.x == 0 && ahead.z == 0 && ahead.y < 0) return below.distance <= 1.5f;
    return Probe(below.feet + vec3::up, ahead, 1.5f);
  };
  if (below.found && !groundAhead()) {
    isFalling = true;
    if (anim) {
      anim->SetTrigger("jump");
      anim->ResetTrigger("grounded");
    }
    const Vec3 forward = engine::Normalize(graphics->forward()) * std::max(2.5f, moveSpeed) * 1.25f;
    rb->SetVelocity((forward + transform().up() * 3.5f) * 1.25f);
    animationIsRunning = true;
    SetAimWeight(1);
  }

  // While a special's animation is installed the weapon's own is not, and it holds its fire.
  if (target && weaponReady && anim && !anim->IsInTransition(0) && WeaponAnimationInstalled())
    AttackWithWeapon();
}

void PlayerController::Move(float jx, float jy) {
  const Vec3 previous = rb->velocity();
  float aim = 0;
  if (anim) {
    if (target) {
      anim->SetFloat("velX", glm::dot(previous, graphics->right()));
      anim->SetFloat("velY", glm::dot(previous, graphics->forward()));
    } else {
      anim->SetFloat("velX", 0);
      anim->SetFloat("velY", 1);
    }
  }
  if (target) aim = 0.75f;
  SetAimWeight(aim);

  moveInput = Vec2(jx, jy);
  // A roll with the thumb off the joystick goes on the way the character last ran.
  if (glm::length(moveInput) < kMoving && isRolling)
    moveInput = Vec2(lastDirection.x, lastDirection.y);

  // Full speed however far the handle is pushed; the whole velocity, the vertical part too.
  const Vec2 move = engine::Normalize(moveInput) * moveSpeed;
  rb->SetVelocity(transform().right() * move.x + transform().forward() * move.y);

  const Vec3 velocity = rb->velocity();
  if (target) {
    Vec3 toTarget = target->position() - graphics->position();
    toTarget.y = 0;
    graphics->SetRotation(
        engine::Slerp(graphics->rotation(), engine::LookRotation(toTarget), 6 * fixedDeltaTime()));
    const Vec3 euler = graphics->localEulerAngles();
    graphics->SetLocalEulerAngles(Vec3(0, euler.y, euler.z));
  } else if (glm::length(velocity) > kMoving) {
    isMoving = true;
    graphics->SetRotation(
        engine::Slerp(graphics->rotation(), engine::LookRotation(velocity), 9 * fixedDeltaTime()));
  } else {
    isMoving = false;
  }

  if (!StepClimb()) StickToGround();

  if (glm::length(rb->velocity()) >= kMoving) {
    if (anim) anim->SetBool("isRunning", true);
    lastDirection = Vec3(moveInput.x, moveInput.y, 0);
  }
}

bool PlayerController::StepClimb() {
  const Vec3 feet = transform().position();
  const Vec3 velocity = rb->velocity();
  if (!Probe(feet + vec3::up * stepRayLower, velocity, 0.5f)) return false;
  // Blocked higher up too: a wall, not a step.
  if (Probe(feet + vec3::up * stepRayHigher, velocity, 0.8f)) return true;
  rb->SetPosition(rb->position() + vec3::up * (stepSmooth * deltaTime()));
  return true;
}

void PlayerController::StickToGround() {
  // A hard landing may press the feet up to this far into the ground, and a ray that starts
  // inside the ground does not find it: the ground counts from this far above the feet to
  // 0.1 below them.
  constexpr float kSink = 0.1f;
  const GroundBelow below = ProbeGroundBelow();
  bool grounded = below.found && std::abs(below.distance - 1) <= kSink;
  // Something higher up hid that stretch from the ray below: look at it alone.
  if (below.found && below.distance < 1 - kSink)
    grounded = Probe(below.feet + vec3::up * kSink, vec3::down, kSink + 0.1f);
  if (!grounded) rb->SetPosition(rb->position() - vec3::up * (stepSmooth * deltaTime()));
}

PlayerController::GroundBelow PlayerController::ProbeGroundBelow() {
  const Vec3 feet = transform().position();
  if (groundBelow && groundBelow->feet == feet) return *groundBelow;
  RaycastHit hit;
  const bool found = Probe(feet + vec3::up, vec3::down, 2, &hit);
  groundBelow = GroundBelow{feet, found, found ? hit.distance : INFINITY};
  return *groundBelow;
}

// ---- Landing ----

void PlayerController::OnCollisionEnter(const engine::Collision& collision) {
  const engine::GameObject& other = collision.gameObject;
  const bool wall = other.CompareTag("Wall");
  if (!other.CompareTag("Ground") && !wall && !other.CompareTag("Ground Building")) return;
  // Facing a wall too high for the player's climbing: no landing (the too-high notice shows).
  if (wall && graphics && Probe(transform().position(), graphics->forward(), 1) &&
      collision.collider && !CanClimb(*collision.collider))
    return;

  if (!isFalling) {
    EndClimbing();
    return;
  }
  // Only ground under the feet ends a fall: the face just leapt off, which the capsule comes
  // back on touching, or an overhang struck with the head, is no landing.
  const auto underfoot =
      std::find_if(collision.contacts.begin(), collision.contacts.end(),
                   [](const engine::ContactPoint& c) { return c.normal.y >= kGroundNormal; });
  if (underfoot != collision.contacts.end()) Land(underfoot->point);
}

void PlayerController::Land(const Vec3& point) {
  if (anim) {
    anim->ResetTrigger("jump");
    anim->SetTrigger("grounded");
  }
  SpawnGroundEffect(point);
  isFalling = false;
  animationIsRunning = false;
  SetAimWeight(1);
}

// ---- Moves started by animation events ----

void PlayerController::Roll() {
  isRolling = true;
  // Each roll counts its own time; the first to end clears the flag.
  engine::Routines::Start(EndRoll(), &gameObject());
}

engine::Routine PlayerController::EndRoll() {
  co_await engine::WaitSeconds(0.625);
  isRolling = false;
}

void PlayerController::DoubleJump() {
  if (isClimbing || !rb || !graphics) return;
  rb->SetVelocity(engine::Normalize(graphics->forward()) * moveSpeed + transform().up() * 6.5f);
  SpawnGroundEffect(transform().position() - vec3::up * 0.3f);
  isFalling = true;
}

engine::Routine PlayerController::SmoothSpeed(float time) {
  const float speed = moveSpeed;
  moveSpeed = 0;
  while (moveSpeed < speed) {
    moveSpeed += deltaTime() * 10 / time;
    co_await engine::NextFrame();
  }
  moveSpeed = speed;
}

// ---- Helpers ----

void PlayerController::SetAimWeight(float weight) {
  if (backFix) backFix->weight = weight;
}

void PlayerController::SpawnGroundEffect(const Vec3& position) {
  if (groundEffect) engine::Instantiate(*groundEffect, position, engine::Identity());
}

// ---- Climbing glue ----

// On the wall the root is placed by free climbing: the body is kinematic and its capsule off.
void PlayerController::StartClimbing() {
  isClimbing = true;
  if (rb) rb->isKinematic = true;
  if (collider) collider->SetEnabled(false);
  if (climbing) climbing->isClimbing = true;

  if (anim) {
    anim->SetBool("isClimbing", true);
    anim->ResetTrigger("jump");
    anim->SetTrigger("grounded");
  }
  isFalling = false;
  animationIsRunning = false;

  HideClimbButton();
  ScaleWeaponModel(false);
  SetAimWeight(0);
  StopMeleeAttack();
}

// Leaving the wall hands the body back to physics; a landing calls it in any case, so it does
// nothing unless climbing.
void PlayerController::EndClimbing() {
  if (!isClimbing) return;
  isClimbing = false;
  if (climbing) climbing->isClimbing = false;
  if (rb) rb->isKinematic = false;
  if (collider) collider->SetEnabled(true);
  if (anim) {
    anim->speed = 1;
    anim->SetBool("isClimbing", false);
  }

  // A weapon put away meanwhile stays hidden.
  if (weaponReady) ScaleWeaponModel(true);
  SetAimWeight(1);
}

void PlayerController::ClimbUp() {
  isClimbing = false;
  if (climbing) climbing->isClimbing = false;

  if (anim) {
    anim->SetBool("isClimbing", false);
    anim->SetTrigger("climbUp");
    // The climb-up animation lifts the model; every frame the lift is passed on to the root.
    anim->applyRootMotion = true;
  }

  engine::Vibration::Main().Vibrate(18);
  engine::Routines::Start(ClimbUpRoutine(), &gameObject());
}

// The body stays kinematic throughout: it is placed, not pushed.
engine::Routine PlayerController::ClimbUpRoutine() {
  if (anim) anim->speed = 1;
  isActive = false;
  if (rb) {
    rb->SetVelocity(Vec3(0.0f));
    rb->useGravity = false;
  }
  if (collider) collider->SetEnabled(false);
  animationIsRunning = true;
  HideClimbButton();
  SetAimWeight(0);
  co_await engine::WaitSeconds(0.6857143);

  // Over the edge: half a unit along the model's facing, the height is the animation's.
  if (graphics) {
    const Vec3 root = transform().position();
    const Vec3 forward = graphics->forward();
    engine::Tween::MoveX(transform(), root.x + forward.x * 0.5f, 1.3714286f);
    engine::Tween::MoveZ(transform(), root.z + forward.z * 0.5f, 1.3714286f);
  }
  co_await engine::WaitSeconds(1.4857142);

  engine::Routines::Start(SmoothSpeed(1.75f), &gameObject());
  isActive = true;
  isClimbing = false;
  if (climbing) climbing->isClimbing = false;
  if (anim) {
    anim->SetBool("isClimbing", false);
    anim->applyRootMotion = false;
  }
  if (collider) collider->SetEnabled(true);
  if (rb) {
    rb->useGravity = true;
    rb->isKinematic = false;
  }
  animationIsRunning = false;
  SetAimWeight(1);
  if (weaponReady) ScaleWeaponModel(true);
}

// An event of the climbing animation holds the animation while the character hangs in place;
// the next climbing frame plays it on.
void PlayerController::StopClimbing() {
  if (isClimbing && climbing && climbing->inPosition && anim) anim->speed = 0;
}

void PlayerController::HideClimbButton() {
  if (GameManager::instance && GameManager::instance->climbButton)
    GameManager::instance->climbButton->gameObject().SetActive(false);
}

// ---- Target detection and the weapon ----

// The nearest zombie in reach becomes the target: the weapon is raised into its fighting pose
// and the upper body turns to it; with nothing in reach it is lowered to its idle pose. A pose
// change holds the target for 0.9 s, so the weapon does not flicker between the two; a target
// set by the fire button gives way to a zombie at once.
void PlayerController::DetectEnemies() {
  const bool forward = forwardObject && target == forwardObject;
  if (!forward && toTargetChange > 0) {
    toTargetChange -= deltaTime();
    return;
  }

  Weapon* weapon = HeldWeapon();
  const float radius = weapon && weapon->isMelee ? 3.0f : visionDistance;
  const Vec3 root = transform().position();
  float best = 10000;
  engine::Transform* closest = nullptr;
  // Hit colliders sit on children of the zombie's root: a zombie on a roof above is not in
  // reach, however close.
  for (engine::Collider* hit : engine::Physics::OverlapSphere(root, radius, 1 << 6)) {
    const engine::GameObject* body = hit->gameObject().parentObject();
    const float height = body ? body->transform().position().y : hit->transform().position().y;
    if (std::abs(root.y - height) > 1.2f) continue;
    const float distance = glm::distance(root, hit->transform().position());
    if (distance < best) {
      best = distance;
      closest = &hit->transform();
    }
  }

  engine::GameObject* model = weapon ? weapon->prefab.Get() : nullptr;
  if (model) {
    engine::Transform& pose = model->transform();
    const bool hidden = !model->activeSelf() || pose.localScale() == Vec3(0.0f);
    if ((!target && closest) || (forward && isShooting && hidden)) {
      model->SetActive(true);
      pose.SetLocalPosition(weapon->fightingPosition);
      pose.SetLocalEulerAngles(weapon->fightingRotation);
      if (!forward) toTargetChange = 0.9f;
    } else if (((!forward && !closest) || (forward && !isShooting)) && pose.localScale().x != 0 &&
               !isShooting) {
      pose.SetLocalPosition(weapon->idlePosition);
      pose.SetLocalEulerAngles(weapon->idleRotation);
      if (!forward) toTargetChange = 0.9f;
    }
  }

  // While the fire button is held the point ahead stays the target.
  if (closest || !forward || !isShooting) target = closest;
  if (backFix) backFix->source = target;
}

void PlayerController::ActivateWeapon() {
  engine::GameObject* model = HeldWeapon() ? HeldWeapon()->prefab.Get() : nullptr;
  weaponReady = !weaponReady;
  if (model) {
    engine::Transform& shape = model->transform();
    engine::Tween::Kill(shape);
    // Drawing shows the model too: a weapon selected while put away was left hidden, and
    // grows from nothing.
    if (weaponReady && !model->activeSelf()) {
      shape.SetLocalScale(Vec3(0.0f));
      model->SetActive(true);
    }
    engine::Tween::Scale(shape, weaponReady ? HeldWeapon()->scale : Vec3(0.0f), 0.25f);
  }
  SetWeaponButtonAlpha(weaponReady ? 190 : 81);
}

// Before the first frame the weapon is put away; its model is authored hidden in the hand.
// This runs at creation, before any first-frame call, so that loading draws the weapon
// whichever first-frame call comes first.
void PlayerController::PutWeaponAway() {
  weaponReady = false;
  SetWeaponButtonAlpha(81);
}

Weapon* PlayerController::HeldWeapon() const {
  return player ? player->weapon.Get() : nullptr;
}

void PlayerController::SetWeaponButtonAlpha(int alpha) {
  InventoryUI* screen = Inventory::instance ? Inventory::instance->inventoryUI.Get() : nullptr;
  if (screen && screen->weaponButton)
    screen->weaponButton->color = engine::Color(1, 1, 1, static_cast<float>(alpha) / 255.0f);
}

bool PlayerController::InventoryScreenShowing() const {
  return Inventory::instance && Inventory::instance->inventoryUI &&
         Inventory::instance->inventoryUI->IsShowing();
}

// While a special's animation is installed the weapon holds its fire.
bool PlayerController::WeaponAnimationInstalled() const {
  Weapon* weapon = HeldWeapon();
  return weapon && anim && weapon->controller && anim->controller == weapon->controller;
}

void PlayerController::AttackWithWeapon() {
  if (Weapon* weapon = HeldWeapon()) weapon->Attack();
}

// The held weapon's model shrinks to nothing over 0.25 s while climbing and grows back to the
// weapon's display scale after.
void PlayerController::ScaleWeaponModel(bool shown) {
  Weapon* weapon = HeldWeapon();
  if (!weapon || !weapon->prefab) return;
  engine::Transform& model = weapon->prefab->transform();
  engine::Tween::Kill(model);
  engine::Tween::Scale(model, shown ? weapon->scale : Vec3(0.0f), 0.25f);
}

// A swing cut short by the climb must not keep the weapon from striking again.
void PlayerController::StopMeleeAttack() {
  if (Weapon* weapon = HeldWeapon(); weapon && weapon->melee) weapon->melee->attacking = false;
}

void PlayerController::CountDownClimbingDelay() {
  if (climbing) climbing->climbingDelay -= deltaTime();
}

// The climb always goes up the wall, whichever way the joystick points at it.
void PlayerController::ClimbTick() {
  if (climbing) climbing->Tick(0, 1);
}

void PlayerController::CancelClimb() {
  if (climbing)
    climbing->CancelClimb();
  else
    EndClimbing();
}

// A collider tagged "Wall" without its Wall, or a player without free climbing, is no wall to
// climb.
bool PlayerController::CanClimb(engine::Collider& wall) {
  const Wall* data = wall.gameObject().GetComponentInParent<Wall>();
  return climbing && data && climbing->CanClimb(*data);
}
