#include "game/world/Ambience.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "game/core/GameManager.h"

LR_COMPONENT(Ambience) {
  type.Field("day", &Ambience::day);
  type.Field("night", &Ambience::night);
  type.Field("fadeSeconds", &Ambience::fadeSeconds);
}

namespace {
bool IsNight() {
  return GameManager::instance && GameManager::instance->isNight;
}
}  // namespace

void Ambience::Start() {
  if (day) dayVolume_ = day->volume;
  if (night) nightVolume_ = night->volume;
  // The world starts in its own time of day, without a fade.
  nightShare_ = IsNight() ? 1.0f : 0.0f;
  Apply();
}

void Ambience::Update() {
  const float target = IsNight() ? 1.0f : 0.0f;
  const float step = fadeSeconds > 0 ? engine::Time::unscaledDeltaTime() / fadeSeconds : 1.0f;
  nightShare_ = engine::MoveTowards(nightShare_, target, step);
  Apply();
}

void Ambience::Apply() {
  // Equal power: the two beds are unrelated sounds, so the sum keeps its loudness midway.
  const float angle = nightShare_ * 0.5f * 3.14159265f;
  if (day) day->volume = dayVolume_ * std::cos(angle);
  if (night) night->volume = nightVolume_ * std::sin(angle);
}
