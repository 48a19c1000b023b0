/*
 * Each frame the clock moves first, because the night test reads the day's fraction that the clock
 * step sets. The rig then turns by the frame's share of a full circle, and the two lights and the
 * ambient level creep towards their night or day values.
 */
#include "game/world/DayNightManager.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

LR_COMPONENT(DayNightManager) {
  type.Field("minutesInDay", &DayNightManager::minutesInDay);
  type.Field("timer", &DayNightManager::timer);
  type.Field("percentageOfDay", &DayNightManager::percentageOfDay);
  type.Field("turnSpeed", &DayNightManager::turnSpeed);
  type.Field("sunAndMoon", &DayNightManager::sunAndMoon);
  type.Field("sun", &DayNightManager::sun);
  type.Field("moon", &DayNightManager::moon);
}

void DayNightManager::Start() {
  // The sun's rotation read as a quaternion, not an angle: the rig's authored start is kept
  // as it always was.
  if (sun) timer = sun->transform().rotation().x / 60 * 360;
}

void DayNightManager::Update() {
  CheckTime();
  const float dt = engine::Time::deltaTime();
  // With a one-minute day this is 6 degrees per second.
  turnSpeed = 360 / (minutesInDay * 60) * dt;
  if (sunAndMoon) sunAndMoon->Rotate({turnSpeed, 0, 0});

  float& ambient = engine::RenderSettings::Main().ambientIntensity;
  if (IsNight()) {
    if (sun && sun->intensity > 0) sun->intensity -= dt;
    if (moon && moon->intensity < 1) moon->intensity += dt;
    // The quarter between 1 and 0.75 takes about 12 seconds at this rate.
    if (ambient > 0.75f) ambient -= dt / 48;
  } else {
    if (sun && sun->intensity < 1) sun->intensity += dt;
    if (moon && moon->intensity > 0) moon->intensity -= dt;
    if (ambient < 1) ambient += dt / 48;
  }
}

bool DayNightManager::IsNight() const {
  // Night is the middle half of the cycle: seconds 15 to 45 of a one-minute day.
  return percentageOfDay > 0.25f && percentageOfDay < 0.75f;
}

void DayNightManager::CheckTime() {
  timer += engine::Time::deltaTime();
  percentageOfDay = timer / (minutesInDay * 60);
  if (timer > minutesInDay * 60) timer = 0;
}
