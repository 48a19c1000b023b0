#pragma once
// The player's control side, on the character's root: touch tracking and look, then every
// frame one of three movement branches (falling, climbing, ground) that drives the rigid body
// by its velocity, turns the model and feeds the animator. Landing comes from collisions; the
// roll and the double jump come from animation events through the animation relay.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class Animator;
class CapsuleCollider;
class MultiAimConstraint;
class RectTransform;
class Rigidbody;
}  // namespace engine

class FadeCheck;
class FixedTouchField;
class FreeClimb;
class Player;
class Weapon;

class PlayerController : public engine::Component {
 public:
  engine::Ref<Player> player;
  engine::Ref<engine::Transform> target;  // a zombie's collider, forwardObject, or none
  bool isActive = true;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Transform> cameraPole;  // its first child is the camera mount
  engine::Ref<engine::Transform> graphics;    // the model: its rotation is the facing
  engine::Ref<engine::Transform> forwardObject;
  engine::Ref<engine::RectTransform> joystick;  // the handle; its local position is the input
  engine::Ref<FixedTouchField> touchField;
  engine::Ref<engine::MultiAimConstraint> backFix;
  float visionDistance = 0;
  engine::Ref<engine::Animator> anim;
  engine::Ref<FreeClimb> climbing;
  engine::Ref<FadeCheck> fadeCheck;  // what blocks the camera's view of the player
  bool isClimbing = false;
  engine::Ref<engine::CapsuleCollider> collider;
  engine::Ref<engine::GameObject> groundEffect;  // template
  float stepSmooth = 0.1f;
  float stepRayLower = 0.1f;
  float stepRayHigher = 0.1f;
  bool isShooting = false;
  float toTargetChange = 0;
  bool weaponReady = false;
  float moveSpeed = 0;
  float cameraSensitivity = 0;  // degrees per pixel of look drag per second of frame time
  bool isMoving = false;
  bool isFalling = false;
  bool isRolling = false;
  bool isUsingSpecial = false;
  engine::Vec3 lastDirection{0.0f};
  int leftFingerId = -1;
  int rightFingerId = -1;
  float halfScreenWidth = 0;
  bool leftHanded = false;  // the player's setting: the joystick on the right half
  engine::Vec2 lookInput{0.0f};
  engine::Vec2 moveInput{0.0f};
  bool animationIsRunning = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  void GetTouchInput();
  void LookAround();
  void ResetInput();
  // Draws or puts away the weapon: the model grows to its display scale or shrinks to nothing.
  void ActivateWeapon();

  bool StepClimb();
  void StickToGround();
  void Roll();
  void DoubleJump();
  // The speed ramp after a climb-up: moveSpeed from 0 back to its value at 10 / time a second.
  engine::Routine SmoothSpeed(float time);

  // Climbing glue, called by free climbing and the animation relay.
  void StartClimbing();
  void EndClimbing();
  void ClimbUp();
  void StopClimbing();

 private:
  void FallingStep(float jx, float jy);
  void ClimbingStep(float jx, float jy);
  void GroundStep(float jx, float jy);
  void Move(float jx, float jy);
  // The ray from a metre above the feet straight down two metres: sticking to the ground and
  // the edge test both read it, cast once a step while the feet stay where it was cast from.
  struct GroundBelow {
    engine::Vec3 feet{0.0f};
    bool found = false;
    float distance = 0;
  };
  GroundBelow ProbeGroundBelow();
  std::optional<GroundBelow> groundBelow;
  void Land(const engine::Vec3& point);
  engine::Routine EndRoll();
  void SetAimWeight(float weight);
  void SpawnGroundEffect(const engine::Vec3& position);
  // The scripted move over the top edge of a wall, back to the ground with a speed ramp.
  engine::Routine ClimbUpRoutine();
  void HideClimbButton();

  void PutWeaponAway();
  Weapon* HeldWeapon() const;
  void SetWeaponButtonAlpha(int alpha);
  bool InventoryScreenShowing() const;
  void DetectEnemies();
  bool WeaponAnimationInstalled() const;
  void AttackWithWeapon();
  void ScaleWeaponModel(bool shown);
  void StopMeleeAttack();
  void CountDownClimbingDelay();
  void ClimbTick();
  void CancelClimb();
  bool CanClimb(engine::Collider& wall);
};
