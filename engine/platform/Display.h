#pragma once
// The size of the screen the game draws to, in pixels. The window keeps it current; headless
// runs keep the default or set their own.

#include "engine/core/Engine.h"

namespace engine {

class Display : public EngineSystem {
 public:
  int width = 1280;
  int height = 720;

  float aspect() const { return height > 0 ? float(width) / float(height) : 1.0f; }
  // The current engine's display.
  static Display& Main();
};

}  // namespace engine
