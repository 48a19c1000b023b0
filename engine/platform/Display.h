#pragma once
// The size of the window's drawing surface in pixels, which the renderer fills. The window
// keeps it current (and tells Input, whose screen size the game and the cameras read).

#include "engine/core/Engine.h"

namespace engine {

class Display : public EngineSystem {
 public:
  int width = 1920;
  int height = 1080;

  float aspect() const { return height > 0 ? float(width) / float(height) : 1.0f; }
  // The current engine's display.
  static Display& Main();
};

}  // namespace engine
