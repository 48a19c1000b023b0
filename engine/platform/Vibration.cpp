/*
 * Records each accepted request, with negative durations raised to zero, before handing it to
 * `rumble`, so the counters work without a callback.
 */
#include "engine/platform/Vibration.h"

#include <algorithm>

namespace engine {

Vibration& Vibration::Main() {
  return Engine::Current().System<Vibration>();
}

void Vibration::Setup() {
  setUp_ = true;
}

void Vibration::Vibrate(int milliseconds) {
  if (!enabled) return;
  milliseconds = std::max(milliseconds, 0);
  ++vibrations_;
  lastMilliseconds_ = milliseconds;
  if (rumble) rumble(milliseconds);
}

}  // namespace engine
