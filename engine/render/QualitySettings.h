#pragma once
// How much the renderer spends on the world, set by the player's graphics settings: the share
// of the screen's resolution the world is drawn at (the user interface is always drawn at the
// screen's own), whether lights cast shadows and how edges are smoothed: by a pass over the
// finished image after the fog (Fxaa), or by drawing the world at four samples a pixel
// (Msaa4; the depth the fog reads is resolved with it). Works without a renderer.

#include "engine/core/Engine.h"

namespace engine {

enum class AntiAliasing { Off, Fxaa, Msaa4 };

class QualitySettings : public EngineSystem {
 public:
  static constexpr float kMinResolutionScale = 0.25f;

  float resolutionScale = 1.0f;  // kMinResolutionScale..1
  bool shadows = true;
  AntiAliasing antiAliasing = AntiAliasing::Fxaa;

  // The world's image for a screen of this many pixels, at least one.
  int Scaled(int screenPixels) const;

  // The current engine's settings.
  static QualitySettings& Main();
};

}  // namespace engine
