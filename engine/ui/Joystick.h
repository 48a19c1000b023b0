#pragma once
// The on-screen joystick: a round background and a handle inside it. A press on the
// background takes hold of it (one pointer at a time); dragging moves the handle toward the
// pointer, no further than handleRange times the background's radius; releasing recentres
// it. The input is the handle's offset over that reach, each axis in -1..1, zero inside the
// dead zone. Keys or a gamepad push it through Input::stick().

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;

class Joystick : public Component,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler {
 public:
  Ref<RectTransform> background;  // empty: this object's own rectangle
  Ref<RectTransform> handle;
  float handleRange = 1.0f;
  float deadZone = 0.0f;

  float Horizontal() const { return input_.x; }
  float Vertical() const { return input_.y; }
  Vec2 Direction() const { return input_; }
  bool isHeld() const { return pointerId_ != kNoPointer; }
  // Keys or a gamepad standing in for the thumb: moves the handle as a drag would (longer
  // than 1 is shortened to 1). A thumb on the joystick wins. The event system hands every
  // enabled joystick Input::stick() when it changes.
  void SetDirection(Vec2 direction);

  void Awake() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static constexpr int kNoPointer = -1000;
  RectTransform* Background();
  void Apply(Vec2 offset);  // offset from the centre over the radius
  void Release();

  Vec2 input_{0.0f};
  int pointerId_ = kNoPointer;
};

}  // namespace engine
