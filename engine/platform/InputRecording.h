#pragma once
// What the player did in each frame, as it is handed to the engine: the input events (see
// InputEvent.h) and the frame's time. A run writes it as JSON lines and a later run plays it
// back: with the recorded seed, screen and frame times the same frames follow.
//
//   {"ledgerunnerInput": 1, "seed": 7, "screen": [640, 480]}
//   {"dt": 0.016667, "in": [["touchBegin", 0, 120, 80], ["key", "w", true]]}
//
// Events are [name, values...]: touchBegin and touchMove [finger, x, y], touchEnd and
// touchCancel [finger], mouse [x, y], mouseButton [button, down], key [name, down], joystick
// [x, y] (the stick), screen [width, height], background [down].

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/InputEvent.h"
#include "engine/platform/KeyCode.h"

namespace engine {

struct InputFrame {
  float deltaTime = 0;
  std::vector<InputEvent> events;

  bool KeyPressed(KeyCode key) const {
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
  // False when not everything reached the file.
  bool EndWriting();

  // Hands a frame's events to the engine's Input, and the screen size to its Display. Going
  // to the background is only recorded: the window itself tells the engine, except in a
  // replay.
  static void Apply(Engine& engine, const InputFrame& frame, bool replaying);

 private:
  std::ofstream out_;
};

}  // namespace engine
