#pragma once
// One thing the player did, as the window reports it, the desktop controls make it, a
// recording keeps it and Input::Apply turns it into input state. Positions are screen pixels
// with the origin at the bottom left.

#include "engine/core/Math.h"

namespace engine {

struct InputEvent {
  enum class Kind {
    TouchBegin,     // id: finger; value: position
    TouchMove,      // id: finger; value: position
    TouchEnd,       // id: finger
    TouchCancel,    // id: finger
    MousePosition,  // value: position
    MouseButton,    // id: button (0 left, 1 right, 2 middle); down
    Key,            // id: a KeyCode; down
    Stick,          // value: the direction keys or a gamepad push, each axis in -1..1
    ScreenSize,     // value: width and height
    Background,     // down: the app went to the background, else it came back
  };
  Kind kind = Kind::MousePosition;
  int id = 0;
  Vec2 value{0.0f};
  bool down = false;
};

}  // namespace engine
