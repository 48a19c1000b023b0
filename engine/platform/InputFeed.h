#pragma once
// Hands the window's events to the engine's Input, where the game reads them. Kept in this
// header so that the platform layer itself needs nothing of the user interface.
//
//   ConnectInput(*window, engine.System<Input>());

#include "engine/platform/Window.h"
#include "engine/ui/Input.h"

namespace engine {

inline void FeedInput(Input& input, const WindowEvent& e) {
  using Kind = WindowEvent::Kind;
  switch (e.kind) {
    case Kind::MouseDown:
      input.SetMousePosition(e.position);
      input.SetMouseButton(e.id, true);
      break;
    case Kind::MouseUp:
      input.SetMousePosition(e.position);
      input.SetMouseButton(e.id, false);
      break;
    case Kind::MouseMove:
      input.SetMousePosition(e.position);
      break;
    case Kind::TouchDown:
      input.BeginTouch(e.id, e.position);
      break;
    case Kind::TouchMove:
      input.MoveTouch(e.id, e.position);
      break;
    case Kind::TouchUp:
      input.EndTouch(e.id);
      break;
    case Kind::TouchCancel:
      input.CancelTouch(e.id);
      break;
    case Kind::KeyDown:
      input.SetKey(KeyCode(e.id), true);
      break;
    case Kind::KeyUp:
      input.SetKey(KeyCode(e.id), false);
      break;
    case Kind::Resize:
      input.SetScreenSize(e.width, e.height);
      break;
  }
}

inline void ConnectInput(Window& window, Input& input) {
  input.SetScreenSize(window.width(), window.height());
  window.onEvent = [&input](const WindowEvent& e) { FeedInput(input, e); };
}

}  // namespace engine
