#pragma once
// Points at its object from the edge of the screen while the object is out of view and the
// component is enabled (the story enables the base's while a quest waits for its reward).
// Hidden while a screen is open.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class OffscreenMarker : public engine::Component {
 public:
  std::string Icon;   // below assets/icons
  std::string Arrow;  // below assets/icons, drawn pointing right
  engine::Color Color{1, 1, 1, 1};

  void Start() override;
  void LateUpdate() override;
};
