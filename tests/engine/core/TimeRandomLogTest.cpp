// The frame clock, seeded random numbers and the debug log.

#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

TEST(Time, GameTimeFollowsTheTimeScaleAndUnscaledTimeDoesNot) {
  Engine engine;
  engine.Frame(0.5f);
  Time::SetTimeScale(0.5f);
  engine.Frame(0.2f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.2f);
  Time::SetTimeScale(0);
  engine.Frame(0.2f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0);
  // Game time is 1/3 for the capped first frame, 0.2 * 0.5 = 0.1 for the second and nothing for
  // the third. Unscaled time adds 0.2 for each of the last two.
  EXPECT_NEAR(Time::time(), 1 / 3.f + 0.1f, 1e-5f);  // the first frame was capped
  EXPECT_NEAR(Time::unscaledTime(), 1 / 3.f + 0.4f, 1e-5f);
  EXPECT_EQ(Time::frameCount(), 3u);
}

TEST(Time, AFrameCountsAtMostAThirdOfASecondAndNeverBackwards) {
  Engine engine;
  engine.Frame(5);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1 / 3.f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1 / 3.f);
  // A negative step counts as zero, and so does a negative time scale below, which keeps the clock
  // from running backwards.
  engine.Frame(-1);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0);
  Time::SetTimeScale(-2);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);
}

TEST(Time, ManySmallFramesAddUpWithoutDrift) {
  Engine engine;
  // That is 36000 additions. Near 600 a float can only step by about 0.00006, so rounding in a
  // float sum could build up past the tolerance; the total has to be kept in double.
  for (int i = 0; i < 60 * 60 * 10; ++i) engine.Frame(1 / 60.f);  // ten minutes
  EXPECT_NEAR(Time::timeAsDouble(), 600, 1e-3);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
  RandomSource a(42), b(42), c(43);
  std::vector<float> fa, fb, fc;
  for (int i = 0; i < 20; ++i) {
    // Each round draws through both the float and the int overload, so the seed has to govern the
    // two together.
    fa.push_back(a.Range(0.0f, 10.0f) + a.Range(0, 100));
    fb.push_back(b.Range(0.0f, 10.0f) + b.Range(0, 100));
    fc.push_back(c.Range(0.0f, 10.0f) + c.Range(0, 100));
  }
  EXPECT_EQ(fa, fb);
  EXPECT_NE(fa, fc);

  Engine engine;
  Random::InitState(7);
  float first = Random::value();
  Random::InitState(7);
  EXPECT_EQ(Random::value(), first);
}

TEST(Random, FloatRangesIncludeBothEndsAndIntRangesExcludeTheTop) {
  RandomSource r(1);
  std::set<int> ints;
  // Neither -0.1 nor 0.3 has an exact float form, so scaling a draw can round just past an end.
  // The large number of draws is there to catch that.
  for (int i = 0; i < 200000; ++i) {
    float f = r.Range(-0.1f, 0.3f);
    ASSERT_GE(f, -0.1f);
    ASSERT_LE(f, 0.3f);
    int n = r.Range(2, 5);
    ints.insert(n);
  }
  EXPECT_THAT(ints, testing::ElementsAre(2, 3, 4));
  // With equal ends there is nothing below the top to choose from, and the bound itself comes
  // back.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
}

TEST(Random, PointsLieInsideOrOnTheirShapes) {
  RandomSource r(3);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_LE(glm::length(r.InsideUnitSphere()), 1.0f);
    EXPECT_LE(glm::length(r.InsideUnitCircle()), 1.0f);
    EXPECT_NEAR(glm::length(r.OnUnitSphere()), 1.0f, 1e-5f);
  }
}

TEST(Log, KeepsTheLinesForTestsToRead) {
  Engine engine;
  Log::Info("Quest accepted: Find the radio");
  Log::Warning("low ammunition");
  EXPECT_THAT(Log::Lines(),
              testing::ElementsAre("Quest accepted: Find the radio", "low ammunition"));
  // Contains finds a piece of text inside a line, while Lines gives whole lines without a level in
  // front.
  EXPECT_TRUE(engine.log().Contains("the radio"));
  EXPECT_FALSE(engine.log().Contains("the bunker"));
  engine.log().Clear();
  EXPECT_TRUE(Log::Lines().empty());
}

TEST(Log, WarningsAndErrorsReachTheTerminalAndTheEchoLevelChangesWhich) {
  struct Case {
    LogLevel echoFrom;
    std::vector<std::string> printed;
  };
  const Case cases[] = {
      {LogLevel::Warning, {"[warning] negative mass", "[error] no save"}},  // the default
      {LogLevel::Info, {"[info] level up", "[warning] negative mass", "[error] no save"}},
      {LogLevel::Error, {"[error] no save"}},
  };
  for (const Case& c : cases) {
    Engine engine;
    // The first case leaves the level alone, so it tests the default itself.
    if (c.echoFrom != LogLevel::Warning) engine.log().echoFrom = c.echoFrom;
    // Only one capture of the error stream can be open at a time, so each round must fetch its
    // text before the next begins.
    testing::internal::CaptureStderr();
    Log::Info("level up");
    Log::Warning("negative mass");
    Log::Error("no save");
    std::string printed = testing::internal::GetCapturedStderr();
    std::string expected;
    for (const std::string& line : c.printed) expected += line + "\n";
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(Log::Lines().size(), 3u);  // the book keeps every line whatever is printed
  }
}

TEST(Log, EachEngineKeepsItsOwn) {
  Engine outer;
  Log::Info("outer");
  {
    // The static Log calls go to the current engine. The inner one takes that place while it
    // lives, and its end gives the outer one back with its lines untouched.
    Engine inner;
    Log::Info("inner");
    EXPECT_THAT(Log::Lines(), testing::ElementsAre("inner"));
  }
  EXPECT_THAT(Log::Lines(), testing::ElementsAre("outer"));
}

TEST(Engines, TheNewestRunningOneIsCurrentWhateverOrderTheyEndIn) {
  auto first = std::make_unique<Engine>();
  auto second = std::make_unique<Engine>();
  auto third = std::make_unique<Engine>();
  // The middle engine goes first. When the third ends, the current engine must become the first,
  // not the second, which no longer exists.
  second.reset();
  EXPECT_EQ(&Engine::Current(), third.get());
  third.reset();
  EXPECT_EQ(&Engine::Current(), first.get());
  first.reset();
  EXPECT_FALSE(Engine::HasCurrent());
}

}  // namespace
