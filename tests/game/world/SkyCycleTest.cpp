// The sky's clock: light, sky, sun and the night flag as a function of the game time.

#include <cmath>
#include <numbers>

#include "SkyWorld.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/SkyCycle.h"

namespace skytest {
namespace {

constexpr const char* kSky = R"(
  {"type": "MeshRenderer", "materials": [{"type": "Material", "mainTexture": "textures/sky.png"}]},
  {"type": "SkyCycle", "sunTilt": "Sun Tilt", "light": "Sun Tilt/Sun Orbit/Sun",
   "gradient": [{"time": 0, "color": [0, 0, 0, 1]}, {"time": 1, "color": [1, 1, 1, 1]}])";

class SkyCycleTest : public SkyWorld {
 protected:
  SkyCycle& Place(const std::string& fields = "") {
    Load(std::string(kSky) + fields + "}");
    return *engine->scene().Find("Sky")->GetComponent<SkyCycle>();
  }
  Light& Sun() { return Find("Sun Tilt/Sun Orbit/Sun"); }
  const Material& SkyMaterial() {
    return *engine->scene().Find("Sky")->GetComponent<MeshRenderer>()->GetSharedMaterial();
  }
  // Frames of a quarter second until the game time reaches `seconds`; the first frame takes no
  // time, so that the clock is read at game time 0. The frame reached is odd when the number
  // of quarters is even.
  void RunTo(double seconds) {
    if (engine->clock().frameCount == 0) engine->Frame(0);
    support::StepToTime(*engine, seconds, 0.25f);
  }
};

TEST_F(SkyCycleTest, StartsAtTheDarkestPointWithTheNightFlagAndBrightensByHalfADay) {
  SkyCycle& sky = Place();
  RunTo(0);
  ASSERT_EQ(engine->clock().frameCount % 2, 1u);
  EXPECT_FLOAT_EQ(sky.smoothMin, 720);
  EXPECT_FLOAT_EQ(sky.texOffset, 0.5f);
  EXPECT_NEAR(Sun().intensity, 0.48f, 1e-5f);
  EXPECT_TRUE(IsNight());
  EXPECT_FLOAT_EQ(SkyMaterial().mainTextureOffset.x, 0.7f);
  EXPECT_NEAR(Object("Sun Tilt/Sun Orbit").localEulerAngles().y, 180, 1e-3f);

  RunTo(450);
  ASSERT_EQ(engine->clock().frameCount % 2, 1u);
  EXPECT_NEAR(Sun().intensity, 0.99f, 1e-5f);
  EXPECT_FALSE(IsNight());
  EXPECT_NEAR(SkyMaterial().mainTextureOffset.x, 1.2f, 1e-5f);
  EXPECT_NEAR(Object("Sun Tilt/Sun Orbit").localEulerAngles().y, 0, 1e-3f);
}

TEST_F(SkyCycleTest, TheNightFlagCoversFortyFivePercentOfTheDay) {
  // A minute of one second from minute 0: the day count is the game time / 1440, and the
  // flag is set while its fraction lies between 0.3 and 0.75.
  struct Case {
    double seconds;
    bool night;
  } cases[] = {{0, false},    {418, false},  {446, true}, {1066, true},
               {1094, false}, {1440, false}, {1886, true}};
  for (const Case& c : cases) {
    Place(R"(, "secondsPerMinute": 1, "startTime": 0)");
    RunTo(c.seconds);
    EXPECT_EQ(IsNight(), c.night) << c.seconds << " s, day " << c.seconds / 1440;
  }
}

TEST_F(SkyCycleTest, TheFlagIsWrittenOnOddFramesOnly) {
  Place(R"(, "secondsPerMinute": 0.01)");  // a day of 14.4 s
  engine->Frame(0);
  ASSERT_TRUE(IsNight());
  GameManager::instance->isNight = false;
  engine->Frame(0.01f);  // frame 2
  EXPECT_FALSE(IsNight()) << "even frames leave it";
  engine->Frame(0.01f);  // frame 3
  EXPECT_TRUE(IsNight());
}

TEST_F(SkyCycleTest, AmbientFollowsTheGradient) {
  Place();
  RunTo(0);
  // (cos((0.7 - 0.4) π + 90) + 1) / 2, the 90 in radians.
  const float at = float((std::cos(0.3 * std::numbers::pi + 90) + 1) * 0.5);
  EXPECT_NEAR(Settings().ambientLight.r, at, 1e-4f);
  EXPECT_NEAR(Settings().ambientLight.b, at, 1e-4f);
}

TEST_F(SkyCycleTest, AZeroMinuteBecomesAHundredthOfASecondWithALogLine) {
  SkyCycle& sky = Place(R"(, "secondsPerMinute": 0)");
  RunTo(0);
  EXPECT_FLOAT_EQ(sky.secondsPerMinute, 0.01f);
  EXPECT_TRUE(engine->log().Contains("Error! Can't have a time of zero, changed to 0.01 instead."));
  EXPECT_TRUE(std::isfinite(Sun().intensity));
}

TEST_F(SkyCycleTest, TheOrbitTiltsByTheLatitudeClampedToARightAngle) {
  struct Case {
    float latitude, tilt;
  } cases[] = {{-10, 0}, {0, 0}, {45, 45}, {90, 90}, {120, 90}};
  for (const Case& c : cases) {
    Place(R"(, "latitudeAngle": )" + std::to_string(c.latitude));
    RunTo(0);
    const Transform& tilt = Object("Sun Tilt");
    const Quat expected = Euler(c.tilt, 20, 0);
    EXPECT_NEAR(Angle(tilt.rotation(), expected), 0, 0.01f) << c.latitude;
  }
}

TEST_F(SkyCycleTest, WithoutGradientOrLightItLeavesThemAlone) {
  Load(R"({"type": "SkyCycle", "sunTilt": "Sun Tilt"})");
  Settings().ambientLight = Color(0.1f, 0.2f, 0.3f, 1);
  RunTo(1);
  EXPECT_EQ(Settings().ambientLight, Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_FLOAT_EQ(Find("Sun Tilt/Sun Orbit/Sun").intensity, 1);
  EXPECT_TRUE(IsNight()) << "the flag still follows the clock";
}

}  // namespace
}  // namespace skytest
