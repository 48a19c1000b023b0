#pragma once
// The day's clock that the game runs by: a pure function of the game time since start. It
// turns the sun's orbit, scrolls the sky's texture through the day, sets the main light's
// intensity and the ambient colour, and writes the hub's night flag, which the spawners read.
// It works on odd frames only, so the flag lags the clock by at most one frame.

#include "engine/core/Component.h"
#include "engine/render/Gradient.h"

namespace engine {
class Light;
class Material;
}  // namespace engine

class SkyCycle : public engine::Component {
 public:
  float secondsPerMinute = 0.625f;  // of game time per clock minute: a day of 900 s
  float startTime = 12;             // clock hour at game time 0
  float latitudeAngle = 45;         // tilt of the sun's orbit, degrees in [0, 90]
  engine::Ref<engine::Transform> sunTilt;
  float smoothMin = 0;  // the clock in minutes
  float texOffset = 0;  // the clock in days
  engine::Material* skyMat = nullptr;
  engine::Ref<engine::Transform> sunOrbit;
  engine::Ref<engine::Light> light;
  engine::Gradient gradient;  // ambient colour over the day; without keys it is left alone

  void Start() override;
  void Update() override;
};
