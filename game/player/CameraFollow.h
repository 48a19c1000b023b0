#pragma once
// Makes its object follow a target at an offset, closing a share of the gap every physics
// step.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class CameraFollow : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  bool isCustomOffset = false;
  engine::Vec3 offset{0.0f};  // authored only when isCustomOffset
  float smoothSpeed = 0.1f;

  void Start() override;
  void FixedUpdate() override;

  void SmoothFollow();
};
