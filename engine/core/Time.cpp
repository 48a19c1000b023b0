/*
 * Advances the frame clock and answers time queries from the current engine's Clock. BeginFrame
 * caps the real frame time before anything else uses it, so the unscaled total also advances by
 * the capped step.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

void Clock::BeginFrame(float realSeconds) {
  // With the default cap of 1/3 s, a 2 s hitch counts as 1/3 s; at timeScale 0.5, game time then
  // moves on by about 0.167 s.
  realSeconds = std::clamp(realSeconds, 0.0f, maximumDeltaTime);
  ++frameCount;
  unscaledDeltaTime = realSeconds;
  unscaledTime += realSeconds;
  deltaTime = realSeconds * timeScale;
  time += deltaTime;
}

namespace Time {
static Clock& C() {
  return Engine::Current().clock();
}
float deltaTime() {
  return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime;
}
float unscaledDeltaTime() {
  return C().unscaledDeltaTime;
}
float time() {
  return static_cast<float>(C().time);
}
double timeAsDouble() {
  return C().time;
}
float unscaledTime() {
  return static_cast<float>(C().unscaledTime);
}
double unscaledTimeAsDouble() {
  return C().unscaledTime;
}
float timeScale() {
  return C().timeScale;
}
void SetTimeScale(float scale) {
  // A negative scale becomes 0, which stops game time instead of running it backwards.
  C().timeScale = std::max(0.0f, scale);
}
float fixedDeltaTime() {
  return C().fixedDeltaTime;
}
uint64_t frameCount() {
  return C().frameCount;
}
int targetFrameRate() {
  return C().targetFrameRate;
}
void SetTargetFrameRate(int fps) {
  C().targetFrameRate = fps;
}
}  // namespace Time

}  // namespace engine
