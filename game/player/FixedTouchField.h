#pragma once
// The look field: a screen element that measures how far the finger pressed on it moved since
// the previous frame, in screen pixels.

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

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void Update() override;
};
