#pragma once
// On the game camera: follows a target at a fixed offset every physics step, zooms the field
// of view in and out, and plays camera shows: it leaves the player, glides out to look at a
// point, holds, glides back and re-attaches to the camera mount, the player frozen meanwhile.
// Scene events and controls call its operations.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class Camera;
}

class AttachCamera : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  engine::Vec3 difference{0.0f};
  engine::Ref<engine::Camera> camera;
  float speed = 0;  // smoothing time of the follow in seconds; -1 glues the camera on
  bool isActive = true;
  engine::Vec3 velocity{0.0f};

  void Start() override;
  void FixedUpdate() override;

  void ZoomIn();
  void ZoomOut();
  void Diactivate();
  void Show(const engine::Vec3& point);
  void Show(const engine::Vec3& point, bool waitOnStart, float startTime);
  void Show(engine::Transform& point);
  void ShowWithDelay(engine::Transform& point);
  // For scene events, which name an object: the shows toward its transform.
  void Show(engine::GameObject* point);
  void ShowWithDelay(engine::GameObject* point);

 private:
  engine::Routine Zoom(float rate, float fieldOfView);
  engine::Routine DiactivateLater();
  engine::Routine ShowRoutine(engine::Vec3 point, bool waitOnStart, float startTime, float time,
                              float midTime);
  void SetPlayerActive(bool value);

  int showsRunning_ = 0;
};
