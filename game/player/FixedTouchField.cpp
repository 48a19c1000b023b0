#include "game/player/FixedTouchField.h"

#include "engine/data/Reflection.h"
#include "engine/platform/Input.h"

using engine::Input;

// The drag is measured before the player controller reads it in the same frame.
LR_COMPONENT(FixedTouchField) {
  type.ExecutionOrder(engine::kInputExecutionOrder);
}

void FixedTouchField::OnPointerDown(engine::PointerEventData& eventData) {
  Pressed = true;
  PointerId = eventData.pointerId;
  PointerOld = eventData.position;
}

void FixedTouchField::OnPointerUp(engine::PointerEventData&) {
  Pressed = false;
}

void FixedTouchField::Update() {
  if (!Pressed) {
    TouchDist = engine::Vec2(0.0f);
    return;
  }
  // The pressing finger is found by its id, not by its place in the touch list: that place
  // shifts when an earlier finger lifts, and would measure another finger. The mouse (and a
  // finger already gone) reads the mouse position.
  const engine::Touch* touch = Input::FindTouch(PointerId);
  const engine::Vec2 position = touch ? touch->position : Input::mousePosition();
  TouchDist = (position - PointerOld) * (inverted ? -sensitivity : sensitivity);
  PointerOld = position;
}
