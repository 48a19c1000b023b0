/*
 * Checks three platform services: where the advertising key comes from, how vibrations are counted
 * and passed on, and how long a toast stays up. A test that goes through a service's Main() first
 * builds an Engine of its own and keeps it alive to the end. The key tests share a fixture that
 * clears the environment variable and makes a fresh folder, because the lookup reads both. Log
 * checks search the current engine's log, so the key tests clear it wherever an earlier warning
 * could confuse the result.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform/Advertising.h"
#include "engine/platform/Toasts.h"
#include "engine/platform/Vibration.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads the log of whichever engine is current, so the caller must have one alive.
bool LogMentions(const std::string& text) {
  return Engine::Current().log().Contains(text);
}

TEST(Advertising, DefaultKeyHasTheShapeTheSdkExpects) {
  const std::string key = DefaultAdvertisingKey();
  EXPECT_EQ(key.size(), 86u);
  // The cast matters because isalnum is undefined for negative values, which a plain char can
  // hold.
  for (char c : key) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_') << c;
}

TEST(Advertising, InitializeRecordsStartUpAndNeverLogsTheKey) {
  Engine engine;
  const std::string key = DefaultAdvertisingKey();
  EXPECT_FALSE(Advertising::Main().initialized());
  Advertising::Main().Initialize(key);
  // A frame passes before the flag is checked, so the test does not claim that it is set as soon
  // as Initialize returns.
  engine.Frame(1 / 60.f);
  EXPECT_TRUE(Advertising::Main().initialized());
  EXPECT_FALSE(LogMentions(key));
}

class AdvertisingKey : public testing::Test {
 protected:
  void SetUp() override {
    // The variable wins over the config file, so one set in the shell would otherwise decide the
    // results here.
    unsetenv("LEDGERUNNER_AD_KEY");
    dir = fs::path(testing::TempDir()) /
          ("ad-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was cut short may have left a config.json behind, and the first lookup expects
    // none.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    unsetenv("LEDGERUNNER_AD_KEY");
    fs::remove_all(dir);
  }
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // next Configured() reads it.
  void WriteConfig(const std::string& text) { std::ofstream(dir / "config.json") << text; }
  std::string Configured() { return Advertising::ConfiguredKey(dir.string()); }

  Engine engine;
  fs::path dir;
};

TEST_F(AdvertisingKey, EnvironmentWinsOverTheConfigFileWhichWinsOverTheBuild) {
  EXPECT_EQ(Configured(), DefaultAdvertisingKey());
  EXPECT_EQ(Advertising::ConfiguredKey(""), DefaultAdvertisingKey());

  WriteConfig(R"({"advertisingKey": "from_config_file", "other": 1})");
  EXPECT_EQ(Configured(), "from_config_file");

  // The final 1 lets setenv replace a value already there, which the second call relies on.
  setenv("LEDGERUNNER_AD_KEY", "from_environment", 1);
  EXPECT_EQ(Configured(), "from_environment");
  setenv("LEDGERUNNER_AD_KEY", "", 1);
  EXPECT_EQ(Configured(), "from_config_file");
}

TEST_F(AdvertisingKey, BrokenConfigFallsBackWithAWarningThatNeverQuotesIt) {
  struct Case {
    const char* text;
    const char* warning;
  };
  // All but the fourth text contain "secret", so a warning that quoted the file would fail the
  // check below. In the last one the key is fine, but 1e400 is beyond a double's range (about
  // 1.8e308), and that rejects the whole file.
  const Case cases[] = {
      {R"({"advertisingKey": "secret_half_written)", "not valid JSON at byte"},
      {R"(["secret_in_a_list"])", "expected an object"},
      {R"({"advertisingKey": ["secret_in_a_list"]})", "/advertisingKey: expected a non-empty"},
      {R"({"advertisingKey": ""})", "/advertisingKey: expected a non-empty"},
      {R"({"advertisingKey": "secret", "volume": 1e400})",
       "not valid JSON: a number is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Without this, a warning left by an earlier case could satisfy the check for this one.
    engine.log().Clear();
    WriteConfig(c.text);
    EXPECT_EQ(Configured(), DefaultAdvertisingKey());
    EXPECT_TRUE(LogMentions((dir / "config.json").string() + ": " + c.warning));
    EXPECT_FALSE(LogMentions("secret"));
  }
  // A folder in its place.
  engine.log().Clear();
  // The file has to go first, as a directory cannot be created where a regular file stands.
  fs::remove(dir / "config.json");
  fs::create_directories(dir / "config.json");
  EXPECT_EQ(Configured(), DefaultAdvertisingKey());
  EXPECT_TRUE(LogMentions((dir / "config.json").string() + ": is not a file"));
  fs::remove(dir / "config.json");

  engine.log().Clear();
  // A valid file that lacks the key is a normal setup, so the fallback must leave the log empty.
  WriteConfig(R"({"music": 0.5})");
  EXPECT_EQ(Configured(), DefaultAdvertisingKey());
  EXPECT_TRUE(engine.log().lines().empty());
}

TEST(Vibration, CountsEachBuzzAndHandsItToTheRumble) {
  Engine engine;
  Vibration& vibration = Vibration::Main();
  vibration.Setup();
  EXPECT_TRUE(vibration.isSetUp());

  vibration.Vibrate();
  EXPECT_EQ(vibration.vibrations(), 1u);
  EXPECT_EQ(vibration.lastMilliseconds(), 18);

  std::vector<int> rumbled;
  vibration.rumble = [&](int ms) { rumbled.push_back(ms); };
  vibration.Vibrate(12);
  // A negative length reaches the rumble as 0 and still counts. The total is 3 because the first
  // buzz counted with no rumble attached.
  vibration.Vibrate(-5);
  EXPECT_EQ(vibration.vibrations(), 3u);
  EXPECT_EQ(rumbled, (std::vector<int>{12, 0}));
}

TEST(Vibration, SwitchedOffItSendsNoRumble) {
  Engine engine;
  Vibration& vibration = Vibration::Main();
  std::vector<int> rumbled;
  vibration.rumble = [&](int ms) { rumbled.push_back(ms); };
  // A call made while disabled is dropped, not kept for later: after enabling again, only the
  // second 40 arrives.
  vibration.enabled = false;
  vibration.Vibrate(40);
  EXPECT_TRUE(rumbled.empty());
  EXPECT_EQ(vibration.vibrations(), 0u);

  vibration.enabled = true;
  vibration.Vibrate(40);
  EXPECT_EQ(rumbled, (std::vector<int>{40}));
}

TEST(Toasts, AToastStaysTwoSecondsOfRealTimeEvenWhilePaused) {
  Engine engine;
  // Scaled time stands still at 0, so a toast timed by it would never end.
  Time::SetTimeScale(0);
  Toasts::Main().Show("Inventory full");
  for (int frame = 0; frame < 114; ++frame) engine.Frame(1 / 60.f);  // 1.9 s
  ASSERT_NE(Toasts::Main().current(), nullptr);
  EXPECT_EQ(*Toasts::Main().current(), "Inventory full");
  EXPECT_NEAR(Toasts::Main().remainingTime(), 0.1f, 1e-3f);

  // 114 + 6 = 120 frames of 1/60 s. The toast is gone from current(), but shown() keeps its text
  // as history.
  for (int frame = 0; frame < 6; ++frame) engine.Frame(1 / 60.f);  // 2.0 s
  EXPECT_EQ(Toasts::Main().current(), nullptr);
  EXPECT_EQ(Toasts::Main().shown(), (std::deque<std::string>{"Inventory full"}));
}

TEST(Toasts, TheNewestReplacesTheOneShowingAndStartsItsOwnTwoSeconds) {
  Engine engine;
  Toasts::Main().Show("Inventory full");
  for (int frame = 0; frame < 60; ++frame) engine.Frame(1 / 60.f);
  Toasts::Main().Show("Recipe found");
  // 150 frames, or 2.5 s, have passed since the first toast but only 1.5 s since the second. Had
  // the second inherited the first one's timer, nothing would be showing now.
  for (int frame = 0; frame < 90; ++frame) engine.Frame(1 / 60.f);
  ASSERT_NE(Toasts::Main().current(), nullptr);
  EXPECT_EQ(*Toasts::Main().current(), "Recipe found");
  EXPECT_EQ(Toasts::Main().shown(), (std::deque<std::string>{"Inventory full", "Recipe found"}));
}

}  // namespace
}  // namespace engine
