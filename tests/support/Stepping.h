#pragma once
// Drives a whole engine through frames of a fixed length, so that every run of a test repeats
// exactly. Frames are counted rather than game time, so that a run also ends while the game's
// clock stands still (paused, or a time scale of zero).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/core/Engine.h"

namespace support {

inline constexpr float kFrameSeconds = 1 / 60.f;

inline void StepFrames(engine::Engine& engine, long frames, float dt = kFrameSeconds) {
  for (; frames > 0; --frames) engine.Frame(dt);
}

// The frames that make up `seconds`, to the nearest whole frame.
inline void StepSeconds(engine::Engine& engine, double seconds, float dt = kFrameSeconds) {
  StepFrames(engine, std::lround(seconds / dt), dt);
}

// Runs frames until the game clock reaches `time`.
inline void StepToTime(engine::Engine& engine, double time, float dt = kFrameSeconds) {
  while (engine.clock().time < time) engine.Frame(dt);
}

inline void StepToFrame(engine::Engine& engine, uint64_t frameCount, float dt = kFrameSeconds) {
  while (engine.clock().frameCount < frameCount) engine.Frame(dt);
}

// Runs frames until `done` holds, for at most `limit` seconds' worth of them; the game time it
// took. A `done` that never holds is a test failure.
template <class Done>
double StepUntil(engine::Engine& engine, Done&& done, double limit, float dt = kFrameSeconds) {
  const double start = engine.clock().time;
  for (long left = std::lround(limit / dt); !done(); --left) {
    if (left == 0) {
      ADD_FAILURE() << "did not happen within " << limit << " s";
      break;
    }
    engine.Frame(dt);
  }
  return engine.clock().time - start;
}

}  // namespace support
