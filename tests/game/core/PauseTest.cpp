// The pause switch: time stands still while a screen is open.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/core/Pause.h"
#include "support/Stepping.h"

namespace {

// Frames are stepped with the pause on and off while the game clock and a timed routine are
// watched. The paused flag is static, so TearDown clears it for the next test.
class PauseTest : public testing::Test {
 protected:
  void TearDown() override { Pause::paused = false; }
  void Frames(int count) { support::StepFrames(engine, count); }
  engine::Engine engine;
};

TEST_F(PauseTest, PausedTimeHoldsGameTimeAndTimedWaits) {
  bool waited = false;
  // The flag is a parameter and not a capture: captures die with the temporary lambda, while
  // parameters are kept in the coroutine's frame across the wait.
  engine::Routines::Start([](bool& done) -> engine::Routine {
    co_await engine::WaitSeconds(0.5);
    done = true;
  }(waited));

  Pause::On();
  EXPECT_TRUE(Pause::paused);
  double frozen = engine.clock().time;
  Frames(60);
  EXPECT_EQ(engine.clock().time, frozen);
  EXPECT_FALSE(waited);

  Pause::Off();
  EXPECT_FALSE(Pause::paused);
  // At 60 frames a second, 35 frames are about 0.58 s, just over the 0.5 s wait.
  Frames(35);
  EXPECT_TRUE(waited);
}

TEST_F(PauseTest, OnTwiceThenOffOnceRuns) {
  Pause::On();
  Pause::On();
  // Pauses are not counted, so one Off undoes both calls to On.
  Pause::Off();
  EXPECT_FALSE(Pause::paused);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  double before = engine.clock().time;
  Frames(6);
  EXPECT_GT(engine.clock().time, before);
}

}  // namespace
