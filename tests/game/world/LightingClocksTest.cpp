// The two clocks that change the lighting only: the sun-and-moon rig and the lighting preset.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "SkyWorld.h"
#include "engine/core/Math.h"
#include "game/world/DayNightManager.h"
#include "game/world/LightingManager.h"

namespace skytest {
namespace {

using DayNightManagerTest = SkyWorld;

// Runs two independent clocks in a small sky world and reads back the lights, fog and ambient they
// set. The sun-and-moon rig is stepped through one 60-second day from a timer set by hand, while
// the lighting manager takes its colours from a preset written to a temporary folder. Times add up
// from one Run to the next within a test.
constexpr const char* kRig = R"({"type": "DayNightManager", "minutesInDay": 1,
    "sunAndMoon": "Sun Tilt", "sun": "Sun Tilt/Sun Orbit/Sun", "moon": "Moon"})";

TEST_F(DayNightManagerTest, StartsItsTimerFromTheSunsRotationReadAsAQuaternion) {
  Load(kRig);
  const float x = Object("Sun Tilt/Sun Orbit/Sun").rotation().x;
  engine->Frame(0);
  // The x here is a quaternion component, not an angle in degrees: an x of 0.5 would start the
  // timer at 3.
  EXPECT_NEAR(engine->scene().FindObjectOfType<DayNightManager>()->timer, x / 60 * 360, 1e-5f);
}

TEST_F(DayNightManagerTest, OverItsNightTheSunFadesOutTheMoonInAndTheAmbientDims) {
  Load(kRig);
  engine->Frame(0);
  DayNightManager& rig = *engine->scene().FindObjectOfType<DayNightManager>();
  // Overrides the start taken from the sun's rotation, so the runs below count from the beginning
  // of a day.
  rig.timer = 0;
  const Quat start = Object("Sun Tilt").rotation();
  Light& sun = Find("Sun Tilt/Sun Orbit/Sun");
  Light& moon = Find("Moon");

  Run(14);  // its day: the sun is full, the moon out
  EXPECT_FALSE(rig.IsNight());
  EXPECT_FLOAT_EQ(sun.intensity, 1);
  EXPECT_FLOAT_EQ(moon.intensity, 0);
  EXPECT_FLOAT_EQ(Settings().ambientIntensity, 1);
  EXPECT_NEAR(Angle(start, Object("Sun Tilt").rotation()), 14 * 6, 0.1f);  // 6° a second

  // At 24 s in all; nine seconds into the night puts its start at 15 s. The ambient is then 1 -
  // 9/48, about 0.81.
  Run(10);  // 9 s into its night
  EXPECT_TRUE(rig.IsNight());
  EXPECT_LE(sun.intensity, 0);
  EXPECT_GE(moon.intensity, 1);
  EXPECT_NEAR(Settings().ambientIntensity, 1 - 9.0f / 48, 0.01f);

  Run(24);  // morning again
  EXPECT_FALSE(rig.IsNight());
  EXPECT_GE(sun.intensity, 1);
  EXPECT_LE(moon.intensity, 0);
  EXPECT_GE(Settings().ambientIntensity, 0.75f) << "it dims to three quarters at most";

  // 48 + 13 is 61 s, so the timer has wrapped and stands near 1.
  Run(13);
  EXPECT_LT(rig.timer, 2) << "a new day begins after 60 s";
}

// Writes its own preset so the expected colours are known exactly. The process id and test name in
// the folder keep parallel runs apart, and TearDown removes it.
class LightingManagerTest : public SkyWorld {
 protected:
  void SetUp() override {
    assets = std::filesystem::temp_directory_path() /
             ("lr-lighting-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(assets / "lighting");
    // Fog from black at midnight to white at noon; no ambient.
    std::ofstream(assets / "lighting/test.json") << R"({"type": "LightingPreset",
        "FogColor": [{"time": 0, "color": [0, 0, 0, 1]}, {"time": 0.5, "color": [1, 1, 1, 1]},
                     {"time": 1, "color": [0, 0, 0, 1]}],
        "DirectionalColor": [{"time": 0, "color": [0, 0, 1, 1]}, {"time": 1, "color": [0, 0, 1, 1]}]})";
  }
  void TearDown() override { std::filesystem::remove_all(assets); }
  // The fields are pasted in after the preset's path, so a non-empty string must begin with a
  // comma.
  void Place(const std::string& fields) {
    Load(R"({"type": "LightingManager", "Preset": "lighting/test.json")" + fields + "}",
         assets.string());
  }

  std::filesystem::path assets;
};

TEST_F(LightingManagerTest, ColoursFogAndLightByItsClockAndLeavesAnUnauthoredAmbient) {
  Place(R"(, "TimeOfDay": 5, "dayDuration": 2)");  // two seconds an hour
  // The preset has no ambient colours, so this value must come through the run unchanged.
  Settings().ambientLight = Color(0.1f, 0.2f, 0.3f, 1);
  Run(2);
  const LightingManager& lighting = *engine->scene().FindObjectOfType<LightingManager>();
  EXPECT_NEAR(lighting.TimeOfDay, 6, 1e-3f);
  EXPECT_NEAR(Settings().fogColor.r, 0.5f, 1e-3f);  // 6 h: halfway to noon
  EXPECT_EQ(Settings().ambientLight, Color(0.1f, 0.2f, 0.3f, 1));
  // Authored without a light, it takes the first directional light of the scene.
  EXPECT_EQ(lighting.DirectionalLight.Get(), &Find("Sun Tilt/Sun Orbit/Sun"));
  EXPECT_EQ(Find("Sun Tilt/Sun Orbit/Sun").color, Color(0, 0, 1, 1));
  EXPECT_NE(Find("Moon").color, Color(0, 0, 1, 1));

  // 40 s in all make 20 hours, and 5 + 20 wraps to 1 h. That is 1/24 of a day on a ramp reaching
  // white at 1/2, hence 1/12.
  Run(38);  // past midnight
  EXPECT_NEAR(lighting.TimeOfDay, 1, 1e-2f);
  EXPECT_NEAR(Settings().fogColor.r, 1.0f / 12, 1e-2f);
}

TEST_F(LightingManagerTest, WithoutAPresetItDoesNothing) {
  Load(R"({"type": "LightingManager", "TimeOfDay": 5})", assets.string());
  const Color fog = Settings().fogColor;
  Run(1);
  // The clock stands still as well, not just the colours.
  EXPECT_FLOAT_EQ(engine->scene().FindObjectOfType<LightingManager>()->TimeOfDay, 5);
  EXPECT_EQ(Settings().fogColor, fog);
}

}  // namespace
}  // namespace skytest
