/*
 * Moves the camera after its target in fixed steps, zooms it, and sends it on short trips to show
 * a point. FixedUpdate follows only while isActive is true; ShowRoutine clears it so that tweens
 * alone steer the camera, and sets it again at the end. The offset in difference serves both: it
 * is where the camera follows and, enlarged, where it stops to look at a shown point.
 */
#include "game/player/AttachCamera.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/platform/CameraShake.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"

using engine::Vec3;
using engine::WaitSeconds;

LR_COMPONENT(AttachCamera) {
  type.Field("target", &AttachCamera::target);
  type.Field("difference", &AttachCamera::difference);
  type.Field("camera", &AttachCamera::camera);
  type.Field("speed", &AttachCamera::speed);
  type.Field("isActive", &AttachCamera::isActive);
  type.Field("velocity", &AttachCamera::velocity);
  type.Method("ZoomIn", &AttachCamera::ZoomIn);
  type.Method("ZoomOut", &AttachCamera::ZoomOut);
  type.Method("Diactivate", &AttachCamera::Diactivate);
  type.Method("Show",
              static_cast<void (AttachCamera::*)(engine::GameObject*)>(&AttachCamera::Show));
  type.Method("ShowWithDelay", static_cast<void (AttachCamera::*)(engine::GameObject*)>(
                                   &AttachCamera::ShowWithDelay));
}

namespace {

// Shows toward a transform wait for the world to settle after start-up.
constexpr uint64_t kFirstShowFrame = 150;

}  // namespace

void AttachCamera::Start() {
  // The offset comes from how the scene places the two: a camera at (0, 3, -8) and a target at the
  // origin give (0.2, 3.5, -8).
  if (target) difference = (transform().position() - target->position()) + Vec3(0.2f, 0.5f, 0);
  camera = GetComponent<engine::Camera>();
}

void AttachCamera::FixedUpdate() {
  if (!isActive || !target) return;
  Vec3 goal = target->position() + difference;
  // Exactly -1 means rigid following. Other values go to SmoothDamp as its smoothing time, so a
  // larger speed follows more slowly; velocity carries its state from step to step.
  if (speed == -1) {
    transform().SetPosition(goal);
    return;
  }
  transform().SetPosition(engine::SmoothDamp(transform().position(), goal, velocity, speed,
                                             engine::Time::fixedDeltaTime()));
}

void AttachCamera::ZoomIn() {
  StartRoutine(Zoom(4.75f, 64));
}

void AttachCamera::ZoomOut() {
  StartRoutine(Zoom(6.5f, 73));
}

engine::Routine AttachCamera::Zoom(float rate, float fieldOfView) {
  if (!camera) co_return;
  // Callers give a positive rate and the sign is set here: from 73 to 64, 4.75 becomes -4.75 and
  // the zoom takes about 1.8 s.
  if (fieldOfView < camera->fieldOfView) rate = -rate;
  while (camera) {
    // A long frame can step past the target by more than the 0.3 margin; past it counts as
    // arrived, or the zoom would run on for ever.
    const float left = fieldOfView - camera->fieldOfView;
    // The product is negative once the target is passed: wanting 64 and standing at 63.5 gives 0.5
    // * -4.75.
    if (std::abs(left) <= 0.3f || left * rate < 0) {
      camera->fieldOfView = fieldOfView;
      co_return;
    }
    camera->fieldOfView += rate * engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
}

void AttachCamera::Diactivate() {
  StartRoutine(DiactivateLater());
}

engine::Routine AttachCamera::DiactivateLater() {
  co_await WaitSeconds(0.25);
  // Until this point the camera keeps following, a quarter of a second beyond the call.
  isActive = false;
}

void AttachCamera::Show(const Vec3& point) {
  StartRoutine(ShowRoutine(point, false, 0.65f, 1.35f, 2.35f));
}

void AttachCamera::Show(const Vec3& point, bool waitOnStart, float startTime) {
  StartRoutine(ShowRoutine(point, waitOnStart, startTime, 1.35f, 2.35f));
}

void AttachCamera::Show(engine::Transform& point) {
  // Earlier calls are dropped, not postponed.
  if (engine::Time::frameCount() < kFirstShowFrame) return;
  // Shaking stays off through the start waits and the trip, until the last step of ShowRoutine
  // turns it on again.
  engine::CameraShake::Main().SetEnabled(false);
  StartRoutine(ShowRoutine(point.position(), true, 0.285f, 1.68f, 2.2f));
}

void AttachCamera::ShowWithDelay(engine::Transform& point) {
  if (engine::Time::frameCount() < kFirstShowFrame) return;
  StartRoutine(ShowRoutine(point.position(), true, 0.6f, 1.35f, 2.35f));
}

void AttachCamera::Show(engine::GameObject* point) {
  // A call without an object is ignored.
  if (point) Show(point->transform());
}

void AttachCamera::ShowWithDelay(engine::GameObject* point) {
  if (point) ShowWithDelay(point->transform());
}

// The point is taken by value because the routine outlives the call that started it. With 0.65,
// 1.35 and 2.35 the player is without control for 0.65 + 2.35 + 0.1 + 1.2 = 4.3 s.
engine::Routine AttachCamera::ShowRoutine(Vec3 point, bool waitOnStart, float startTime, float time,
                                          float midTime) {
  // With waitOnStart the start time passes twice before the camera moves.
  if (waitOnStart) co_await WaitSeconds(startTime);

  engine::Transform& self = transform();
  // A show that starts while another runs finds the camera out on its glide: the offset to
  // follow at afterwards is the one the first show took.
  if (showsRunning_++ == 0 && target) difference = self.position() - target->position();
  // Following stops and the camera leaves its parent, so neither moves it against the tweens.
  isActive = false;
  self.SetParent(nullptr, true);
  SetPlayerActive(false);
  co_await WaitSeconds(startTime);

  Vec3 home = self.position();
  // The stop is one and a half times the follow offset from the point and one unit lower: an
  // offset of (0, 3, -8) puts the camera at (0, 3.5, -12) from it.
  engine::Tween::Move(self, point + difference * 1.5f - engine::vec3::up, time);
  // This wait includes the glide: 2.35 s with a glide of 1.35 s leaves 1 s to look.
  co_await WaitSeconds(midTime);

  engine::Tween::Kill(self);
  co_await WaitSeconds(0.1);

  engine::Tween::Move(self, home, time - 0.3f);
  // The way back takes 0.3 s less than the way out, and the wait outlasts it by 0.15 s, so the
  // tween is done before following resumes.
  co_await WaitSeconds(time - 0.15f);

  --showsRunning_;
  isActive = true;
  PlayerController* controller = GameManager::instance && GameManager::instance->player
                                     ? GameManager::instance->player->controller.Get()
                                     : nullptr;
  // Without a pole or a child on it the camera stays unparented and relies on FixedUpdate alone.
  if (controller && controller->cameraPole && controller->cameraPole->childCount() > 0)
    self.SetParent(controller->cameraPole->GetChild(0), true);
  SetPlayerActive(true);
  engine::CameraShake::Main().SetEnabled(true);
}

void AttachCamera::SetPlayerActive(bool value) {
  if (!GameManager::instance || !GameManager::instance->player) return;
  if (PlayerController* controller = GameManager::instance->player->controller.Get())
    controller->isActive = value;
}
