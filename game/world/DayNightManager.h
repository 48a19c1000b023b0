#pragma once
// A lighting clock apart from the game's: it turns a rig carrying a sun and a moon light once
// per day of `minutesInDay` real minutes, and over its night fades the sun out, the moon in and
// the ambient light down to three quarters. It changes the lighting only; the night flag that
// the spawners read comes from SkyCycle.

#include "engine/core/Component.h"

namespace engine {
class Light;
}  // namespace engine

class DayNightManager : public engine::Component {
 public:
  float minutesInDay = 1;
  float timer = 0;  // seconds into the day
  float percentageOfDay = 0;
  float turnSpeed = 0;  // degrees turned this frame
  engine::Ref<engine::Transform> sunAndMoon;
  engine::Ref<engine::Light> sun;
  engine::Ref<engine::Light> moon;

  void Start() override;
  void Update() override;

  bool IsNight() const;
  // Moves the clock on by the frame's time.
  void CheckTime();
};
