#pragma once
// The look field: a screen element that measures how far the finger pressed on it moved since
// the previous frame, in screen pixels, times the player's look sensitivity (and turned round
// for inverted look).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"

class FixedTouchField : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
 public:
  engine::Vec2 TouchDist{0.0f};
  engine::Vec2 PointerOld{0.0f};
  int PointerId = 0;
  bool Pressed = false;
  float sensitivity = 1;  // the player's settings
  bool inverted = false;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void Update() override;
};
