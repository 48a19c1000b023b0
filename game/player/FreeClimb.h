#pragma once
// Free climbing, on the player's root. A wall touched by the climb trigger is searched for the
// nearest point around the model; if the upgrades allow its height class the character is
// pulled against it and then moved up it step by step. The climb helper, an empty marker, is
// placed where the next step should end and faces into the wall; the root follows it and the
// model turns to its rotation. When nothing is left at chest height the controller's climb-up
// takes over.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/RaycastHit.h"

class Wall;

class FreeClimb : public engine::Component {
 public:
  bool isClimbing = false;
  bool inPosition = false;
  bool isLerping = false;
  float t = 0;
  engine::Vec3 startPos{0.0f};
  engine::Vec3 targetPos{0.0f};
  float positionOffset = 1;
  float offsetFromWall = 0.3f;
  float climbSpeed = 3;
  float rotateSpeed = 5;
  float distanceToWall = 1;
  float distanceToMoveDirection = 1;
  engine::Ref<engine::Transform> helper;
  engine::Ref<engine::Transform> graphics;
  engine::RaycastHit currentWall;
  engine::Ref<Wall> currentWallComponent;
  float climbingDelay = 0;

  void Start() override;

  bool CheckForClimb();
  void InitForClimb();
  // The upgrade gate; a refusal shows the player's too-high notice.
  bool CanClimb(const Wall& wall) const;
  void Tick(float hor, float vert);
  void CancelClimb();

 private:
  void Prepare();
  void GetInPosition();
  bool CanMove(const engine::Vec3& moveDir);
  engine::Vec3 PosWithOffset(const engine::Vec3& origin, const engine::Vec3& target) const;
  void LookForClimbUp();
};
