#pragma once
// Camera shakes: each shake fades in, rumbles with smooth noise and fades out. The sum of the
// running shakes offsets the main camera's view (not its transform) in the render phase.
// Disabled, it starts no shakes and offsets nothing.

#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

class CameraShake : public EngineSystem {
 public:
  static constexpr int kOrder = 900;  // before the renderer reads the offset

  Vec3 positionInfluence{0.15f, 0.15f, 0.15f};
  Vec3 rotationInfluence{1.0f, 1.0f, 1.0f};

  // `magnitude` scales the movement, `roughness` its speed; fades in seconds.
  void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
  void SetEnabled(bool value);
  bool enabled() const { return enabled_; }
  size_t shakeCount() const { return shakes_.size(); }

  // This frame's offset of the main camera, in its own space (metres, Euler degrees).
  Vec3 positionOffset() const { return enabled_ ? positionOffset_ : Vec3(0.0f); }
  Vec3 rotationOffset() const { return enabled_ ? rotationOffset_ : Vec3(0.0f); }

  void Render() override;

  // The current engine's camera shake.
  static CameraShake& Main();

 private:
  struct Shake {
    float magnitude = 0, roughness = 0, fadeIn = 0, fadeOut = 0;
    float age = 0;
    float noiseTime = 0;
    Vec3 seed{0.0f};
  };
  std::vector<Shake> shakes_;
  Vec3 positionOffset_{0.0f};
  Vec3 rotationOffset_{0.0f};
  bool enabled_ = true;
  std::mt19937 random_{7};  // its own, so that shaking leaves the game's numbers alone
};

}  // namespace engine
