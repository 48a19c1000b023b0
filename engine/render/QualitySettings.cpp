#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cmath>

namespace engine {

int QualitySettings::Scaled(int screenPixels) const {
  const float scale = std::clamp(resolutionScale, kMinResolutionScale, 1.0f);
  return std::max(1, int(std::lround(float(screenPixels) * scale)));
}

QualitySettings& QualitySettings::Main() {
  return Engine::Current().System<QualitySettings>();
}

}  // namespace engine
