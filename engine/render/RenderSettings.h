#pragma once
// Scene-wide lighting: ambient colour and fog, authored in the scene's settings
//   "settings": {"lighting": {"ambientColor": [0.4, 0.4, 0.45, 1], "ambientIntensity": 1,
//                "fog": true, "fogMode": "Exponential", "fogColor": [...], "fogDensity": 0.02,
//                "fogStart": 0, "fogEnd": 300}}   (start and end for the linear mode)
// and changed by the game while it runs (the day/night clocks). Works without a renderer.

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings : public EngineSystem {
 public:
  static constexpr int kOrder = -500;  // before anything reads it in a frame

  Color ambientLight{0.4f, 0.4f, 0.45f, 1.0f};
  float ambientIntensity = 1.0f;
  bool fog = false;
  FogMode fogMode = FogMode::Exponential;
  Color fogColor{0.5f, 0.55f, 0.6f, 1.0f};
  float fogDensity = 0.01f;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;

  // Reads `settings["lighting"]` of `scene`. Throws LoadError naming the scene file and the
  // place of a bad value; the fields keep what they had before.
  void Load(const Scene& scene);

  // Follows the current scene: when a scene with other authored lighting is loaded, its
  // settings replace the running ones. A broken block is logged, and the defaults stay.
  void BeginFrame() override { Refresh(); }
  void Refresh();

  // The current engine's settings, up to date with its scene.
  static RenderSettings& Main();

 private:
  const Scene* loadedScene_ = nullptr;
  Json loadedLighting_;
};

}  // namespace engine
