/*
 * Sums the running shakes into one position and one rotation offset per frame. ShakeOnce only
 * queues a shake; Render ages it, adds its share and drops it when its fades are over. Render does
 * not look at enabled_, so shakes already running still age while the accessors report zero.
 */
#include "engine/platform/CameraShake.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine {

CameraShake& CameraShake::Main() {
  return Engine::Current().System<CameraShake>();
}

void CameraShake::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
  if (!enabled_) return;
  std::uniform_real_distribution<float> range(0.0f, 100.0f);
  Shake s;
  s.magnitude = magnitude;
  s.roughness = roughness;
  s.fadeIn = std::max(fadeInTime, 0.0f);
  s.fadeOut = std::max(fadeOutTime, 0.0f);
  s.noiseTime = range(random_);
  // The ranges do not overlap, so the three axes read different stretches of the noise.
  s.seed = {range(random_), range(random_) + 100.0f, range(random_) + 200.0f};
  shakes_.push_back(s);
}

void CameraShake::SetEnabled(bool value) {
  enabled_ = value;
}

namespace {
// Smooth noise in [-1, 1]: a few incommensurate waves.
float Noise(float t) {
  return (std::sin(t * 1.0f) * 0.5f + std::sin(t * 2.3f + 1.3f) * 0.3f +
          std::sin(t * 5.1f + 2.9f) * 0.2f);
}
}  // namespace

void CameraShake::Render() {
  const float dt = Time::deltaTime();
  positionOffset_ = Vec3(0.0f);
  rotationOffset_ = Vec3(0.0f);
  for (Shake& s : shakes_) {
    s.age += dt;
    s.noiseTime += dt * s.roughness;
    float fade = 1.0f;
    // With a fadeIn of 0 this is never true, so nothing divides by zero. With fadeIn 0.1 and
    // fadeOut 0.5, age 0.35 gives 1 - 0.25 / 0.5 = 0.5.
    if (s.age < s.fadeIn)
      fade = s.age / s.fadeIn;
    else
      fade = s.fadeOut > 0 ? 1.0f - (s.age - s.fadeIn) / s.fadeOut : 0.0f;
    fade = Clamp01(fade);
    Vec3 n(Noise(s.noiseTime + s.seed.x), Noise(s.noiseTime + s.seed.y),
           Noise(s.noiseTime + s.seed.z));
    positionOffset_ += n * s.magnitude * fade * positionInfluence;
    rotationOffset_ += n * s.magnitude * fade * rotationInfluence;
  }
  std::erase_if(shakes_, [](const Shake& s) { return s.age >= s.fadeIn + s.fadeOut; });
}

}  // namespace engine
