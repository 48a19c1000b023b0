/*
 * Finds a climbable wall with raycasts and moves the character over it in interpolated steps.
 * CheckForClimb records the wall, and InitForClimb, which relies on that record, starts the pull
 * towards it. From then on Tick first finishes the pull, then alternates between choosing a step,
 * where CanMove relocates the helper, and travelling it. The pull and the steps share t, startPos
 * and targetPos, so only one of them may run at a time. The climb ends in LookForClimbUp at the
 * top or in CancelClimb.
 */
#include "game/player/FreeClimb.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Vibration.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerUpgrades.h"
#include "game/player/Wall.h"

using engine::RaycastHit;
using engine::Vec3;
using engine::Time::deltaTime;
using UpgradeType = PlayerUpgrades::UpgradeType;
namespace vec3 = engine::vec3;

LR_COMPONENT(FreeClimb) {
  type.Field("isClimbing", &FreeClimb::isClimbing);
  type.Field("inPosition", &FreeClimb::inPosition);
  type.Field("isLerping", &FreeClimb::isLerping);
  type.Field("t", &FreeClimb::t);
  type.Field("startPos", &FreeClimb::startPos);
  type.Field("targetPos", &FreeClimb::targetPos);
  type.Field("positionOffset", &FreeClimb::positionOffset);
  type.Field("offsetFromWall", &FreeClimb::offsetFromWall);
  type.Field("climbSpeed", &FreeClimb::climbSpeed);
  type.Field("rotateSpeed", &FreeClimb::rotateSpeed);
  type.Field("distanceToWall", &FreeClimb::distanceToWall);
  type.Field("distanceToMoveDirection", &FreeClimb::distanceToMoveDirection);
  type.Field("climbingDelay", &FreeClimb::climbingDelay);
  type.Method("CancelClimb", &FreeClimb::CancelClimb);
}

namespace {

constexpr float kClimbAnimationSpeed = 0.825f;
constexpr float kRestartDelay = 0.25f;

// The wall search and the climb-up look at layer 0; the steps look at everything a ray may hit.
constexpr int kWallLayers = 1 << 0;
constexpr int kStepLayers = engine::Physics::kDefaultRaycastLayers;

bool Cast(const Vec3& origin, const Vec3& direction, float length, int layers,
          RaycastHit* hit = nullptr) {
  RaycastHit ignored;
  return engine::Physics::Raycast(origin, direction, hit ? *hit : ignored, length, layers);
}

// The null test covers a ray that struck nothing, so callers may pass an unfilled hit.
bool IsWall(const RaycastHit& hit) {
  return hit.collider && hit.collider->gameObject().CompareTag("Wall");
}

// The component may sit on a parent of the collider that was struck.
Wall* WallOf(const engine::Collider* collider) {
  return collider ? collider->gameObject().GetComponentInParent<Wall>() : nullptr;
}

// Null until the game manager, its player and the player's controller all exist; callers must test
// it.
PlayerController* Controller() {
  GameManager* hub = GameManager::instance;
  return hub && hub->player ? hub->player->controller.Get() : nullptr;
}

// Eight level directions 45 degrees apart: 0 gives +X, 2 gives +Z, 4 gives -X.
Vec3 RingDirection(int i) {
  const float angle = i * 45 * engine::kDeg2Rad;
  return Vec3(std::cos(angle), 0, std::sin(angle));
}

}  // namespace

void FreeClimb::Start() {
  Prepare();
}

// A physics step may come before the first frame (a long first frame runs one first), and
// with it a wall already inside the climb trigger.
void FreeClimb::Prepare() {
  // Repeated calls are harmless: the helper is made once, and the model is looked up again until a
  // controller exists.
  if (!helper) helper = &gameObject().scene().CreateObject("Climb Helper").transform();
  if (!graphics)
    if (PlayerController* controller = Controller()) graphics = controller->graphics;
}

// True only when a wall is found and the upgrades allow it. The helper and currentWall are already
// changed by the time the upgrade gate can refuse.
bool FreeClimb::CheckForClimb() {
  Prepare();
  if (!graphics || !helper) return false;
  const Vec3 root = transform().position();
  const Vec3 origin = graphics->position() + vec3::up * 0.1f;

  std::vector<Vec3> points;
  RaycastHit hit;
  for (int i = 0; i < 8; ++i)
    if (Cast(origin, RingDirection(i), 1, kWallLayers, &hit) && IsWall(hit))
      points.push_back(hit.point);
  // Nothing at the feet's height: look down and around, for the direction only.
  if (points.empty())
    for (int i = 0; i < 8; ++i)
      if (Cast(origin - vec3::up, RingDirection(i) + Vec3(0, -2, 0), 2, kWallLayers, &hit) &&
          IsWall(hit))
        points.push_back(hit.point);
  if (points.empty()) return false;

  // The zero vector stands for none; the earlier point wins a tie.
  Vec3 closest(0.0f);
  // Distances are measured from the root, although the rays start at the model.
  for (const Vec3& p : points)
    if (closest == Vec3(0.0f) || engine::Distance(p, root) < engine::Distance(closest, root))
      closest = p;
  if (closest == Vec3(0.0f)) return false;

  // The wall must stand both at the feet and half a unit higher.
  const Vec3 model = graphics->position();
  // The height is dropped so that both confirming rays run level, even when the point came from
  // the downward search.
  const Vec3 direction(closest.x - model.x, 0, closest.z - model.z);
  RaycastHit wallHit;
  if (!Cast(origin, direction, 1, kWallLayers, &wallHit)) return false;
  if (!Cast(origin + vec3::up * 0.5f, direction, 1, kWallLayers)) return false;
  if (!IsWall(wallHit)) return false;

  helper->SetPosition(PosWithOffset(origin, wallHit.point));
  currentWall = wallHit;
  engine::Log::Info(wallHit.collider->gameObject().name);

  const Wall* wall = WallOf(wallHit.collider);
  if (!wall) {
    engine::Log::Warning(wallHit.collider->gameObject().name + " is tagged Wall but has no Wall");
    return false;
  }
  return CanClimb(*wall);
}

// Each refusal returns before any state changes, so a failed start leaves the character as it was.
void FreeClimb::InitForClimb() {
  if (climbingDelay > 0) return;
  Wall* wall = WallOf(currentWall.collider);
  if (!wall || !CanClimb(*wall)) return;
  PlayerController* controller = Controller();
  if (!controller || !helper) return;

  currentWallComponent = wall;
  wall->StartClimbing();

  controller->isFalling = false;
  climbingDelay = kRestartDelay;
  controller->StartClimbing();

  isClimbing = true;
  // The normal points out of the wall, so its negative makes the helper face in; its right and up
  // axes then lie along the surface.
  helper->SetRotation(engine::LookRotation(-currentWall.normal));
  startPos = transform().position();
  // Clearing t and inPosition makes the next Tick run the pull before it accepts any movement.
  t = 0;
  inPosition = false;
  targetPos = currentWall.point + currentWall.normal * offsetFromWall;

  if (controller->anim) {
    controller->anim->SetBool("isClimbing", true);
    controller->anim->speed = kClimbAnimationSpeed;
  }
  controller->isFalling = false;

  engine::Vibration::Main().Vibrate(18);
}

bool FreeClimb::CanClimb(const Wall& wall) const {
  GameManager* hub = GameManager::instance;
  Player* player = hub ? hub->player.Get() : nullptr;
  if (!player) return false;

  // A player without an upgrades object counts as having none unlocked.
  auto unlocked = [&](UpgradeType upgrade) {
    return player->upgrades && player->upgrades->IsUpgradeUnlocked(upgrade);
  };
  // Starts refused, so a level that matches no case stays closed.
  bool allowed = false;
  switch (wall.wallLevel) {
    case Wall::WallLevel::LOW:
      allowed = true;
      break;
    case Wall::WallLevel::MIDDLE:
      allowed = unlocked(UpgradeType::Climbing_1);
      break;
    case Wall::WallLevel::HIGH:
      allowed = unlocked(UpgradeType::Climbing_2);
      break;
    case Wall::WallLevel::HIGHEST:
      allowed = unlocked(UpgradeType::Climbing_3);
      break;
  }
  if (!allowed) player->ShowTooHigh();
  return allowed;
}

// Input is ignored until the pull is done. After that, hor and vert move along the helper's axes,
// which follow the wall and not the world.
void FreeClimb::Tick(float hor, float vert) {
  if (!helper || !graphics) return;
  if (!inPosition) {
    GetInPosition();
    return;
  }

  Vec3 moveDir = helper->right() * hor + helper->up() * vert;
  // Without input the model snaps to the helper's rotation. Returning here also pauses a step
  // under way: t is kept, and the move resumes with the next input.
  if (glm::dot(moveDir, moveDir) < 1e-10f) {
    graphics->SetRotation(helper->rotation());
    return;
  }

  if (PlayerController* controller = Controller(); controller && controller->anim)
    controller->anim->speed = kClimbAnimationSpeed;

  if (isLerping) {
    // t is a fraction of the step, not a distance: at the default speed of 3 a step takes a third
    // of a second, whatever its length.
    t += deltaTime() * climbSpeed;
    if (t > 1) {
      t = 1;
      isLerping = false;
    }
    transform().SetPosition(engine::Lerp(startPos, targetPos, engine::Clamp01(t)));
    graphics->SetRotation(
        engine::Slerp(graphics->rotation(), helper->rotation(), deltaTime() * rotateSpeed));
    // Looked for on every moving frame, so the climb can end in the middle of a step.
    LookForClimbUp();
    return;
  }

  // A refused step keeps the helper where it is: the next step heads for the same spot, so
  // the character hangs there until it finds the top or leaps off.
  moveDir = engine::Normalize(moveDir);
  if (moveDir != Vec3(0.0f)) CanMove(moveDir);
  t = 0;
  isLerping = true;
  startPos = transform().position();
  // A positionOffset of 1 goes all the way to the helper; 0.5 would stop halfway.
  targetPos = startPos + (helper->position() - startPos) * positionOffset;
}

void FreeClimb::GetInPosition() {
  // At this rate the pull lasts about 0.26 seconds.
  t += deltaTime() * 3.85f;
  if (t > 1) {
    t = 1;
    inPosition = true;
  }
  transform().SetPosition(engine::Lerp(startPos, targetPos, engine::Clamp01(t)));
  graphics->SetRotation(
      engine::Slerp(graphics->rotation(), helper->rotation(), deltaTime() * rotateSpeed));
}

// Tries the possible steps in order and moves the helper only when it returns true. The root
// itself does not move here; Tick reads the new helper position afterwards.
bool FreeClimb::CanMove(const Vec3& moveDir) {
  const Vec3 origin = transform().position();
  const float step = distanceToMoveDirection;
  const float reach = distanceToWall;
  RaycastHit hit;

  // Something in the way (an overhang above): no step.
  if (Cast(origin, moveDir, step, kStepLayers)) return false;

  // Uses the shared hit, so it may be called only after a cast that has just filled it.
  const auto placeHelper = [&](const Vec3& from) {
    helper->SetPosition(PosWithOffset(from, hit.point));
    helper->SetRotation(engine::LookRotation(-hit.normal));
  };

  // The wall goes on.
  const Vec3 ahead = origin + moveDir * step;
  if (Cast(ahead, helper->forward(), step, kStepLayers, &hit)) {
    placeHelper(ahead);
    return true;
  }

  // Round an outer corner.
  const Vec3 beyond = ahead + helper->forward() * reach;
  // Looks back from past the corner. With both distances 1, the root at the origin, the wall
  // towards +Z and a move to +X, ahead is (1,0,0), beyond is (1,0,1), and the ray runs to -X onto
  // the side face.
  if (Cast(beyond, -moveDir, reach, kStepLayers, &hit)) {
    placeHelper(beyond);
    return true;
  }

  // Over the edge onto a surface that does not turn too far from the wall.
  const Vec3 over = beyond - moveDir * reach;
  if (!Cast(over, vec3::down, reach, kStepLayers, &hit)) return false;
  const Vec3 forward = helper->forward();
  const Vec3 facing = -hit.normal;
  const float lengths = glm::length(forward) * glm::length(facing);
  float angle = 0;
  if (lengths >= 1e-15f)
    angle = std::acos(engine::Clamp(glm::dot(forward, facing) / lengths, -1.0f, 1.0f)) *
            engine::kRad2Deg;
  // Facing an upright wall, a level surface below gives 90 degrees and is refused; a surface whose
  // inward direction differs by 30 is accepted.
  if (angle >= 40) return false;
  placeHelper(over);
  return true;
}

Vec3 FreeClimb::PosWithOffset(const Vec3& origin, const Vec3& target) const {
  // Backs off from the surface towards the origin: seen from one unit away with the default 0.3,
  // the result lies 0.3 from the target.
  return target + engine::Normalize(origin - target) * offsetFromWall;
}

// Three rays, one straight ahead and two about 14 degrees to either side, must all miss before the
// top counts as reached. Anything they meet on layer 0 keeps the climb going, whether or not it is
// tagged as a wall.
void FreeClimb::LookForClimbUp() {
  const Vec3 forward = graphics->forward();
  const Vec3 right = graphics->right();
  const Vec3 origin = transform().position() + vec3::up * 0.915f - forward * 0.15f;
  const Vec3 directions[] = {
      forward,
      Vec3(forward.x + 0.25f * right.x, forward.y, forward.z + 0.25f * right.z),
      Vec3(forward.x - 0.25f * right.x, forward.y, forward.z - 0.25f * right.z),
  };
  // The wall goes on above chest height.
  for (const Vec3& direction : directions)
    if (Cast(origin, direction, 1.05f, kWallLayers)) return;

  isClimbing = false;
  if (PlayerController* controller = Controller()) controller->ClimbUp();
  if (currentWallComponent) currentWallComponent->EndClimbing();
}

// Leaves the wall without climbing onto it: the controller gets EndClimbing instead of ClimbUp.
// The delay makes InitForClimb refuse while it is above zero, so the same wall cannot catch the
// character again at once.
void FreeClimb::CancelClimb() {
  isClimbing = false;
  if (PlayerController* controller = Controller()) controller->EndClimbing();
  if (currentWallComponent) currentWallComponent->EndClimbing();
  climbingDelay = kRestartDelay;
}
