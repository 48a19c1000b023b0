#pragma once
// Desktop controls standing in for the touch screen. The left mouse button is a finger (the
// joystick on the left half, the look field on the right half); W A S D move the joystick
// handle; the arrow keys or a right-button drag turn the view with a finger held on the look
// field; Space holds a finger on the fire button; a gamepad's sticks and triggers do the same,
// and its start button presses Esc (the pause menu).
// Each frame's result is a list of input events for the engine, which a recording keeps.

#include <set>
#include <vector>

#include "app/Gamepad.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/platform/InputEvent.h"
#include "engine/platform/KeyCode.h"

namespace engine {
class RectTransform;
}

class DesktopControls {
 public:
  explicit DesktopControls(engine::Engine& engine);

  // What the window saw: mouse, touches, keys and resizes.
  void OnEvent(const engine::InputEvent& e);
  // The events of this frame, including the keys and gamepad held.
  std::vector<engine::InputEvent> TakeFrame(const Gamepad::State& pad, float deltaTime);

  // The app went to the background or came back. Going, the engine's input lets go of
  // everything, and so do the controls.
  void SetBackground(bool inBackground);

 private:
  int BeginFinger(engine::Vec2 position);
  void EndFinger(int& finger);
  bool Held(engine::KeyCode key) const { return keys_.count(key) > 0; }
  void FindControls();
  // A point of the element where a press lands on it (nothing else on top), if any.
  bool PressPoint(engine::RectTransform* element, engine::Vec2& point) const;

  engine::Engine& engine_;
  std::vector<engine::InputEvent> pending_;
  std::vector<int> fingers_;  // held, in the order they began
  std::set<int> liftedThisFrame_;
  std::set<engine::KeyCode> keys_;
  std::vector<std::pair<int, int>> screenFingers_;  // a real touch's id, and its finger

  engine::Vec2 mouse_{0.0f};
  int mouseFinger_ = -1;
  bool rightHeld_ = false;
  engine::Vec2 mouseLook_{0.0f};  // right-button drag since the last frame

  int lookFinger_ = -1;
  engine::Vec2 lookPosition_{0.0f};
  int fireFinger_ = -1;
  engine::Vec2 stick_{0.0f};
  bool padStart_ = false;

  engine::Ref<engine::RectTransform> lookField_, fireButton_;
  int framesUntilSearch_ = 0;
  bool background_ = false;
};
