/*
 * Turns a pointer's place over the background into a direction no longer than 1 and moves the
 * handle to match. The first pointer to press owns the joystick through pointerId_ until it lifts
 * or the component is disabled, and SetDirection is ignored meanwhile. Both sources end in Apply.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflection.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

LR_COMPONENT(Joystick) {
  type.Field("background", &Joystick::background);
  type.Field("handle", &Joystick::handle);
  type.Field("handleRange", &Joystick::handleRange);
  type.Field("deadZone", &Joystick::deadZone);
  type.ExecutionOrder(engine::kInputExecutionOrder);
}

void Joystick::Awake() {
  // The event system hands it the stick.
  Engine::Current().System<EventSystem>();
}

RectTransform* Joystick::Background() {
  return background ? background.Get() : GetComponent<RectTransform>();
}

void Joystick::OnPointerDown(PointerEventData& eventData) {
  if (isHeld()) return;  // a second thumb does not steal it
  pointerId_ = eventData.pointerId;
  eventData.useDragThreshold = false;  // the handle follows from the first pixel
  // A press away from the centre gives a direction at once, without waiting for a move.
  OnDrag(eventData);
}

void Joystick::OnDrag(PointerEventData& eventData) {
  RectTransform* bg = Background();
  if (!bg || eventData.pointerId != pointerId_) return;
  Rect area = bg->rect();
  Vec2 radius = area.size * 0.5f;
  // An area without size would make the division below meaningless.
  if (radius.x <= 0 || radius.y <= 0) return;
  Apply((bg->ScreenToLocalPoint(eventData.position) - area.center()) / radius);
}

void Joystick::SetDirection(Vec2 direction) {
  if (!isHeld()) Apply(direction);
}

void Joystick::Apply(Vec2 offset) {
  // Past the dead zone the offset is kept as it is, and only one longer than 1 is shortened: (3,
  // 4) becomes (0.6, 0.8).
  float magnitude = glm::length(offset);
  if (magnitude <= deadZone)
    offset = Vec2(0.0f);
  else if (magnitude > 1.0f)
    offset /= magnitude;
  input_ = offset;
  RectTransform* bg = Background();
  if (handle && bg) handle->SetAnchoredPosition(input_ * bg->rect().size * 0.5f * handleRange);
}

void Joystick::OnPointerUp(PointerEventData& eventData) {
  if (eventData.pointerId == pointerId_) Release();
}

void Joystick::OnEnable() {
  ComponentRegistry<Joystick>::Enter(*this);
}

void Joystick::OnDisable() {
  ComponentRegistry<Joystick>::Leave(*this);
  // The event system skips disabled components, so no pointer up would arrive to end the hold.
  Release();
}

void Joystick::Release() {
  pointerId_ = kNoPointer;
  input_ = Vec2(0.0f);
  if (handle && !gameObject().scene().unloading()) handle->SetAnchoredPosition(Vec2(0.0f));
}

}  // namespace engine
