// Timed routines: waits in game and real time, frames, nesting, owners and stopping.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/routine/RoutineScheduler.h"
#include "support/Stepping.h"

using namespace engine;
using testing::ElementsAre;

namespace {

// Six of these frames make 0.1 s and thirty make 0.5 s, which is how the frame numbers expected
// below come about.
constexpr float kFrame = 1 / 60.f;

class Routines : public testing::Test {
 protected:
  // Writes down the frame on which each step of a routine ran.
  Routine Steps(std::string name, double seconds, int count) {
    // The entry is written before the wait, so a count of 2 gives two entries and then the done
    // line, with two waits between.
    for (int i = 0; i < count; ++i) {
      log.push_back(name + "@" + std::to_string(Time::frameCount()));
      co_await WaitSeconds(seconds);
    }
    log.push_back(name + " done@" + std::to_string(Time::frameCount()));
  }
  void Frames(int n, float seconds = kFrame) { support::StepFrames(engine, n, seconds); }
  Engine engine;
  std::vector<std::string> log;
};

// A component that runs a routine of its own.
struct Blinker : Component {
  // Must be set before the first frame: Start runs there, and Blink writes through this pointer at
  // once.
  std::vector<std::string>* log = nullptr;
  Routine Blink() {
    for (;;) {
      log->push_back("blink@" + std::to_string(Time::frameCount()));
      co_await NextFrame();
    }
  }
  // Starting through the component ties the routine to it, unlike the scheduler's own Start used
  // by most tests here.
  void Start() override { StartRoutine(Blink()); }
};

TEST_F(Routines, RunAtOnceToTheirFirstWaitThenResumeWhenTheTimeHasCome) {
  // The namespace is spelled out because plain Routines names the fixture class inside its own
  // tests.
  engine::Routines::Start(Steps("a", 0.1, 2));
  EXPECT_THAT(log, ElementsAre("a@0"));
  Frames(5);  // 0.083 s
  EXPECT_THAT(log, ElementsAre("a@0"));
  Frames(1);
  EXPECT_THAT(log, ElementsAre("a@0", "a@6"));
  // The second wait counts from frame 6, where the first one ended, so it is over at frame 12.
  Frames(6);
  EXPECT_THAT(log, ElementsAre("a@0", "a@6", "a done@12"));
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(Routines, ResumeAfterThePerFrameCalls) {
  struct Recorder : Component {
    std::vector<std::string>* log;
    void Update() override { log->push_back("update"); }
    void LateUpdate() override { log->push_back("late"); }
  };
  engine.scene().CreateObject("R").AddComponent<Recorder>()->log = &log;
  // The log comes in as a parameter rather than a capture: a coroutine keeps its parameters in its
  // own frame, while captures stay in the lambda object.
  auto routine = [](std::vector<std::string>& out) -> Routine {
    co_await NextFrame();
    out.push_back("routine");
  };
  engine::Routines::Start(routine(log));
  engine.Frame(kFrame);
  // A routine whose wait is over goes on after the Update calls and before the LateUpdate calls of
  // the same frame.
  EXPECT_THAT(log, ElementsAre("update", "routine", "late"));
}

TEST_F(Routines, GameTimeWaitsHoldWhilePausedAndRealTimeWaitsDoNot) {
  auto real = [](std::vector<std::string>& out) -> Routine {
    co_await WaitRealSeconds(0.5);
    out.push_back("real@" + std::to_string(Time::frameCount()));
  };
  engine::Routines::Start(Steps("game", 0.5, 1));
  engine::Routines::Start(real(log));
  // Both routines are already waiting when the game is paused, so the pause has to act on a wait
  // in progress.
  Time::SetTimeScale(0);
  Frames(60);
  EXPECT_THAT(log, ElementsAre("game@0", "real@30"));
  Time::SetTimeScale(1);
  // No game time passed during the 60 paused frames, so the full 0.5 s is still to come: 30 more
  // frames, ending at 90.
  Frames(30);
  EXPECT_THAT(log, ElementsAre("game@0", "real@30", "game done@90"));
}

TEST_F(Routines, AZeroWaitAndNextFrameBothResumeOnTheFollowingFrame) {
  auto zero = [](std::vector<std::string>& out) -> Routine {
    // A wait of zero still gives up the rest of the frame: started after frame 2, the routine goes
    // on in frame 3.
    co_await WaitSeconds(0);
    out.push_back("zero@" + std::to_string(Time::frameCount()));
    co_await NextFrame();
    out.push_back("next@" + std::to_string(Time::frameCount()));
  };
  Frames(2);
  engine::Routines::Start(zero(log));
  Frames(2);
  EXPECT_THAT(log, ElementsAre("zero@3", "next@4"));
}

TEST_F(Routines, AwaitingARoutineRunsItInsideAndContinuesAfterIt) {
  auto outer = [this]() -> Routine {
    log.push_back("outer begins");
    // Each 0.05 s wait takes three frames. The outer routine continues in the very frame in which
    // the inner one ends, here frame 6.
    co_await Steps("inner", 0.05, 2);
    log.push_back("outer ends@" + std::to_string(Time::frameCount()));
  };
  engine::Routines::Start(outer());
  Frames(6);
  EXPECT_THAT(log,
              ElementsAre("outer begins", "inner@0", "inner@3", "inner done@6", "outer ends@6"));
}

// Hand-overs between routines must not grow the stack: many in turn, and a deep nest.
TEST_F(Routines, ManyAwaitsInTurnAndDeepNestsEndWithoutGrowingTheStack) {
  int ended = 0;
  auto leaf = [&ended]() -> Routine {
    ++ended;
    co_return;
  };
  // The leaf ends without ever waiting, so the loop goes round within one call. If each hand-over
  // kept a stack frame, 200000 of them would overflow the stack.
  auto many = [&leaf]() -> Routine {
    for (int i = 0; i < 200000; ++i) co_await leaf();
  };
  // A std::function, because a lambda held in an auto variable can't name itself. Depths 20000
  // down to 0 make 20001 routines, each adding one to the count.
  std::function<Routine(int)> nest = [&](int depth) -> Routine {
    if (depth > 0) co_await nest(depth - 1);
    ++ended;
  };
  engine::Routines::Start(many());
  engine::Routines::Start(nest(20000));
  // No frame is run before this check: nothing here waits for time, so both routines are over when
  // Start returns.
  EXPECT_EQ(ended, 200000 + 20001);
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(Routines, ARoutineMayStopItselfOrAnother) {
  RoutineHandle other = engine::Routines::Start(Steps("other", 0, 100));
  // Declared ahead of the lambda that captures it, and filled when Start returns. The stopper's
  // first NextFrame makes sure that has happened before it uses the handle.
  RoutineHandle self;
  auto stopper = [&]() -> Routine {
    co_await NextFrame();
    // The other routine was started first and has its turn first, so other@1 is already written
    // when the stop comes in frame 1.
    engine::Routines::Stop(other);
    co_await NextFrame();
    log.push_back("stopping myself");
    // The routine still runs on to its next co_await, and is not resumed from there.
    engine::Routines::Stop(self);
    co_await NextFrame();
    log.push_back("never");
  };
  self = engine::Routines::Start(stopper());
  Frames(5);
  EXPECT_THAT(log, ElementsAre("other@0", "other@1", "stopping myself"));
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(Routines, AComponentsRoutinesEndWithItsObjectsDestruction) {
  GameObject& o = engine.scene().CreateObject("Lamp");
  o.AddComponent<Blinker>()->log = &log;
  Frames(2);
  Destroy(o);
  Frames(3);
  EXPECT_THAT(log, ElementsAre("blink@1", "blink@2"));
}

TEST_F(Routines, AComponentsRoutinesEndWithDeactivationEvenIfBackAtOnce) {
  GameObject& o = engine.scene().CreateObject("Lamp");
  Blinker* blinker = o.AddComponent<Blinker>();
  blinker->log = &log;
  Frames(2);
  o.SetActive(false);
  // The routine must not survive the round trip, and Start is not called a second time, so nothing
  // blinks after frame 2.
  o.SetActive(true);
  Frames(3);
  EXPECT_THAT(log, ElementsAre("blink@1", "blink@2"));
  // The result tells whether the routine was taken on: yes on an active object, no once it is
  // inactive.
  EXPECT_TRUE(blinker->StartRoutine(blinker->Blink()));  // may start again
  o.SetActive(false);
  EXPECT_FALSE(blinker->StartRoutine(blinker->Blink()));  // not while inactive
}

TEST_F(Routines, StopAllRoutinesOfAComponentLeavesOthersRunning) {
  GameObject& o = engine.scene().CreateObject("Lamps");
  Blinker* a = o.AddComponent<Blinker>();
  a->log = &log;
  Frames(1);
  // Started by the scheduler and not by the component, so StopAllRoutines must pass it over. It
  // begins after frame 1, hence free@1.
  engine::Routines::Start(Steps("free", 0, 3));
  a->StopAllRoutines();
  Frames(3);
  EXPECT_THAT(log, ElementsAre("blink@1", "free@1", "free@2", "free@3", "free done@4"));
}

TEST_F(Routines, SchedulerRoutinesOutliveObjectsUnlessToldToEndWithOne) {
  GameObject& o = engine.scene().CreateObject("Door");
  engine::Routines::Start(Steps("free", 0.05, 2));
  // The second argument names the object whose end also ends the routine. The object goes after
  // frame 1, before the first wait is over at frame 3.
  engine::Routines::Start(Steps("tied", 0.05, 2), &o);
  Frames(1);
  Destroy(o);
  Frames(6);
  EXPECT_THAT(log, ElementsAre("free@0", "tied@0", "free@3", "free done@6"));
}

TEST_F(Routines, AFailingRoutineEndsWithALogLineAndTheFrameGoesOn) {
  auto failing = [this]() -> Routine {
    co_await Steps("inner", 0, 1);
    // Thrown in frame 1, once the inner routine is done. The other routine must still get its
    // turns in frames 1 and 2.
    throw std::runtime_error("the radio is missing");
  };
  engine::Routines::Start(failing());
  engine::Routines::Start(Steps("other", 0, 2));
  Frames(3);
  EXPECT_TRUE(engine.log().Contains("the radio is missing"));
  EXPECT_THAT(log, testing::Contains("other done@2"));
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(Routines, ResettingTheSceneEndsThemAll) {
  engine::Routines::Start(Steps("a", 0, 10));
  // These routines belong to no object, yet the reset ends them too, so only the entry written at
  // the start remains.
  engine.ResetScene();
  Frames(2);
  EXPECT_THAT(log, ElementsAre("a@0"));
}

}  // namespace
