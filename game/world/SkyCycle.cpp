/*
 * Derives the sky from one number, the clock in minutes, worked out afresh from the absolute game
 * time, so that skipped frames add no drift. Start settles the references and makes the divisor
 * non-zero before Update first divides by it. Update then goes from minutes to days to a texture
 * offset x, from which the light, the ambient colour and the night flag are read.
 */
#include "game/world/SkyCycle.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/core/GameManager.h"

LR_COMPONENT(SkyCycle) {
  type.Field("secondsPerMinute", &SkyCycle::secondsPerMinute);
  type.Field("startTime", &SkyCycle::startTime);
  type.Field("latitudeAngle", &SkyCycle::latitudeAngle);
  type.Field("sunTilt", &SkyCycle::sunTilt);
  type.Field("smoothMin", &SkyCycle::smoothMin);
  type.Field("texOffset", &SkyCycle::texOffset);
  type.Field("skyMat", &SkyCycle::skyMat);
  type.Field("sunOrbit", &SkyCycle::sunOrbit);
  type.Field("light", &SkyCycle::light);
  type.Field("gradient", &SkyCycle::gradient);
}

void SkyCycle::Start() {
  // A renderer on this object overrides the authored material; without one the loaded value stays.
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) skyMat = renderer->GetSharedMaterial();
  if (sunTilt) {
    // The tilt goes on the parent and the daily turn on its first child, so neither overwrites the
    // other.
    if (sunTilt->childCount() > 0) sunOrbit = sunTilt->GetChild(0);
    const engine::Vec3 e = sunTilt->eulerAngles();
    sunTilt->SetEulerAngles({engine::Clamp(latitudeAngle, 0.0f, 90.0f), e.y, e.z});
  }
  if (secondsPerMinute == 0) {
    engine::Log::Info("Error! Can't have a time of zero, changed to 0.01 instead.");
    secondsPerMinute = 0.01f;
  }
}

void SkyCycle::Update() {
  if (engine::Time::frameCount() % 2 == 0) return;
  constexpr double kPi = std::numbers::pi;

  const double t = engine::Time::timeAsDouble() / secondsPerMinute + startTime * 60.0;
  smoothMin = static_cast<float>(t);

  if (sunOrbit) {
    const engine::Vec3 e = sunOrbit->localEulerAngles();
    // 1440 minutes times 0.25 is one turn of 360 degrees. The wrap is done in double before
    // narrowing, which keeps precision in long games.
    sunOrbit->SetLocalEulerAngles({e.x, static_cast<float>(std::fmod(t * 0.25, 360.0)), e.z});
  }

  const double days = t / 1440;
  texOffset = static_cast<float>(days);
  // The day count, wrapped every 360 days and kept to three decimals (halves to even).
  const double wrapped = days - 360 * std::floor(days / 360);
  const double rounded = std::nearbyint(wrapped * 1000) / 1000;
  // At 720 minutes days is 0.5 and x is 0.7; the light below takes the 0.2 off again.
  const float x = static_cast<float>(rounded + 0.2);
  if (skyMat) skyMat->mainTextureOffset = {x, 0};

  if (light)
    light->intensity = static_cast<float>((std::cos((x - 0.2) * 2 * kPi) + 1) * 0.255 + 0.48);
  // The 90 is added in radians: the ambient curve is shifted as the day was authored.
  const double ambientAt = (std::cos((x - 0.4) * kPi + 90) + 1) * 0.5;
  if (!gradient.empty())
    engine::RenderSettings::Main().ambientLight = gradient.Evaluate(static_cast<float>(ambientAt));

  const float fraction = x - std::floor(x);
  if (GameManager::instance) GameManager::instance->isNight = fraction > 0.5f && fraction < 0.95f;
}
