#pragma once
// Turns its object (a bar or a label in the world) to face the way the main camera faces.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Billboard : public engine::Component {
 public:
  engine::Ref<engine::Transform> mainCamera;

  void Start() override;
  void LateUpdate() override;
};
