#pragma once
// The frame clock. Game time and frame time scale with the time scale; unscaled time does not.

#include <cstdint>

namespace engine {

struct Clock {
  double time = 0;          // game time since start
  double unscaledTime = 0;  // real time since start
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  uint64_t frameCount = 0;
  int targetFrameRate = -1;
  bool inFixedStep = false;

  // Advances to a new frame that took `realSeconds`, capped at maximumDeltaTime.
  void BeginFrame(float realSeconds);
};

// Reads the current engine's clock, as components do.
namespace Time {
float deltaTime();  // the fixed step inside physics-step calls
float unscaledDeltaTime();
float time();
double timeAsDouble();
float unscaledTime();
double unscaledTimeAsDouble();
float timeScale();
void SetTimeScale(float scale);
float fixedDeltaTime();
uint64_t frameCount();
int targetFrameRate();
void SetTargetFrameRate(int fps);
}  // namespace Time

}  // namespace engine
