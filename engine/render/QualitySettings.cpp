/*
 * Works out the world's image size and finds the current engine's settings.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Reflection.h"

namespace engine {

LR_ENUM(AntiAliasing, {"Off", AntiAliasing::Off}, {"Fxaa", AntiAliasing::Fxaa},
        {"Msaa4", AntiAliasing::Msaa4});

int QualitySettings::Scaled(int screenPixels) const {
  // The field can be set to anything, so 0.1 counts as 0.25: 1920 pixels become 480.
  const float scale = std::clamp(resolutionScale, kMinResolutionScale, 1.0f);
  return std::max(1, int(std::lround(float(screenPixels) * scale)));
}

QualitySettings& QualitySettings::Main() {
  return Engine::Current().System<QualitySettings>();
}

}  // namespace engine
