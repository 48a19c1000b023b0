#pragma once
// Colours the ambient light, the fog and a directional light from a preset's gradients over a
// 24-hour clock of its own, `dayDuration` seconds of game time per hour. It changes the
// lighting only; the night flag that the spawners read comes from SkyCycle. A gradient of the
// preset without keys leaves its colour alone, so that another clock may set it.

#include "engine/core/Component.h"

namespace engine {
class Light;
}  // namespace engine

class LightingPreset;

class LightingManager : public engine::Component {
 public:
  engine::Ref<engine::Light> DirectionalLight;
  LightingPreset* Preset = nullptr;
  float TimeOfDay = 0;  // hours in [0, 24)
  float dayDuration = 1;

  void Start() override;
  void Update() override;

 private:
  void UpdateLighting(float dayFraction);
};
