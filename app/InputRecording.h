#pragma once
// What the player did in each frame, as it is handed to the engine: touches, the mouse, keys,
// the joystick direction from keys or a gamepad, the screen size, and the frame's time. A run
// writes it as JSON lines (--record) and a later run plays it back (--replay): with the
// recorded seed, screen and frame times the same frames follow.
//
//   {"ledgerunnerInput": 1, "seed": 7, "screen": [640, 480]}
//   {"dt": 0.016667, "in": [["touchBegin", 0, 120, 80], ["key", "w", true]]}

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/KeyCode.h"

struct InputEvent {
  enum class Kind {
    TouchBegin,
    TouchMove,
    TouchEnd,
    TouchCancel,
    MousePosition,
    MouseButton,
    Key,
    Joystick,    // direction, each axis in -1..1
    ScreenSize,  // value is the width and height
    Background,  // the app went to the background (down) or came back
  };
  Kind kind = Kind::MousePosition;
  int id = 0;  // finger, mouse button or key (a KeyCode)
  engine::Vec2 value{0.0f};
  bool down = false;
};

struct InputFrame {
  float deltaTime = 0;
  std::vector<InputEvent> events;

  bool KeyPressed(engine::KeyCode key) const {
    for (const InputEvent& e : events)
      if (e.kind == InputEvent::Kind::Key && e.id == int(key) && e.down) return true;
    return false;
  }
};

class InputRecording {
 public:
  uint32_t seed = 0;
  int screenWidth = 0, screenHeight = 0;
  std::vector<InputFrame> frames;

  // Reads a recording; throws std::runtime_error naming the file, the line and the fault.
  static InputRecording Load(const std::string& path);

  // Starts writing to `path` (header first); throws std::runtime_error when it cannot.
  void BeginWriting(const std::string& path);
  void Write(const InputFrame& frame);
  // False, with a message, when not everything reached the file.
  bool EndWriting();

  // Hands a frame's events to the engine's Input and the scene's joystick. Going to the
  // background is only recorded: the window itself tells the engine, except in a replay.
  static void Apply(engine::Engine& engine, const InputFrame& frame, bool replaying);

 private:
  std::ofstream out_;
  std::string path_;
};
