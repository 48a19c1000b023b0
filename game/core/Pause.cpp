/*
 * Stops or restarts scaled game time and keeps the flag matching.
 */
#include "game/core/Pause.h"

#include "engine/core/Time.h"

void Pause::On() {
  engine::Time::SetTimeScale(0);
  paused = true;
}

void Pause::Off() {
  engine::Time::SetTimeScale(1);
  paused = false;
}
