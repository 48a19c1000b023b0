// The player's settings: kept through a restart, and each one acting on the game at once.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "../player/ShippedWorld.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Vibration.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Joystick.h"
#include "game/player/FixedTouchField.h"
#include "game/ui/Settings.h"
#include "support/TestFolder.h"

namespace {

using engine::Vec2;

// Uses a bare scene with a single Settings object, which keeps these tests to storage and ranges.
// The folder belongs to the fixture, so every launch in a test opens the same store file.
class SettingsStoreTest : public testing::Test {
 protected:
  // One launch: a fresh engine on the same store file, with the settings in its scene.
  std::unique_ptr<engine::Engine> Launch() {
    // The store is put in place before the Settings component is added, so that the component
    // finds this test's file. The caller owns the engine, and letting it go is what ends the
    // launch.
    auto engine = std::make_unique<engine::Engine>();
    engine->SetSystem(std::make_unique<engine::KeyValueStore>((folder.path / "store.db").string()));
    engine->scene().CreateObject("Settings").AddComponent<Settings>();
    engine->Frame(1 / 60.f);
    return engine;
  }

  support::TestFolder folder{"settings"};
};

TEST_F(SettingsStoreTest, EverySettingSurvivesARestart) {
  struct Case {
    const char* name;
    float set;
  };
  // The values have at most two decimals, so storing them as hundredths loses nothing: 0.35 is
  // kept as 35 and comes back as 0.35.
  const Case cases[] = {{"masterVolume", 0.35f}, {"effectsVolume", 0.6f},
                        {"musicVolume", 0},      {"lookSensitivity", 2.5f},
                        {"invertLook", 1},       {"vibration", 0},
                        {"shadows", 0},          {"resolutionScale", 0.7f},
                        {"leftHanded", 1}};
  {
    // The inner block ends the first launch before the second opens the file, so the values can
    // only have come through the store.
    auto game = Launch();
    for (const Case& c : cases) Settings::instance->Set(c.name, c.set);
    engine::Store().Save();
  }
  auto game = Launch();
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Settings::instance->Get(c.name), c.set) << c.name;
  EXPECT_FALSE(Settings::instance->vibration);
  EXPECT_FLOAT_EQ(engine::QualitySettings::Main().resolutionScale, 0.7f) << "applied at start";
  EXPECT_FALSE(engine::QualitySettings::Main().shadows);
}

TEST_F(SettingsStoreTest, ValuesOutOfRangeAreBroughtIntoItStoredOrSet) {
  {
    auto game = Launch();
    // Written straight to the store, past the limits in Set. As hundredths, 9000 means 90 and is
    // cut to 3, and -40 means -0.4 and is raised to 0.
    engine::Store().SetInt("settings.lookSensitivity", 9000);
    engine::Store().SetInt("settings.masterVolume", -40);
    engine::Store().Save();
  }
  auto game = Launch();
  Settings& settings = *Settings::instance;
  EXPECT_FLOAT_EQ(settings.lookSensitivity, 3);
  EXPECT_FLOAT_EQ(settings.masterVolume, 0);
  settings.Set("resolutionScale", 0.1f);
  EXPECT_FLOAT_EQ(settings.resolutionScale, 0.5f);
  // NaN compares false with both limits, so a plain clamp would let it through; it has to be
  // caught on its own.
  settings.Set("effectsVolume", NAN);
  EXPECT_FLOAT_EQ(settings.effectsVolume, 1) << "no number: the default";
  // An unknown name is reported in the log instead of failing, and the message has to be the
  // newest line.
  settings.Set("loudness", 1);
  EXPECT_NE(game->log().lines().back().find("no setting named 'loudness'"), std::string::npos);
}

TEST_F(SettingsStoreTest, ResetToDefaultsForgetsTheStoredValues) {
  {
    auto game = Launch();
    Settings::instance->Set("musicVolume", 0.2f);
    Settings::instance->Set("invertLook", 1);
    Settings::instance->ResetToDefaults();
    // Saving after the reset makes the file itself lose the two values, which the next launch then
    // proves.
    engine::Store().Save();
  }
  auto game = Launch();
  EXPECT_FLOAT_EQ(Settings::instance->musicVolume, 1);
  EXPECT_FALSE(Settings::instance->invertLook);
}

TEST_F(SettingsStoreTest, VibrationOffSendsNoRumble) {
  auto game = Launch();
  int rumbles = 0;
  // Puts a counter where the device's rumble would be called; the argument is ignored, as only the
  // number of calls matters.
  engine::Vibration::Main().rumble = [&](int) { ++rumbles; };
  Settings::instance->Set("vibration", 0);
  engine::Vibration::Main().Vibrate();
  EXPECT_EQ(rumbles, 0);
  Settings::instance->Set("vibration", 1);
  engine::Vibration::Main().Vibrate();
  EXPECT_EQ(rumbles, 1);
}

// In the shipped world, with the settings its scene authors.
class SettingsWorldTest : public ShippedWorld {
 protected:
  // The player's turn, in degrees, for a drag of 100 pixels to the right on the look field.
  float TurnOfADrag() {
    // Compares the player's heading before and after one complete drag. The finger is lifted at
    // the end, so calls can follow one another within a test.
    const Vec2 look = Spot("Canvas/Look Field");
    const engine::Vec3 before = controller->transform().forward();
    // The controller keeps the last turn of a finger that has lifted until the next one moves:
    // each drag here measures its own.
    controller->lookInput = Vec2(0.0f);
    input.BeginTouch(3, look);
    engine.Frame(1 / 60.f);
    // Ten moves of 10 pixels, a frame each, make up the 100 pixels, as a real finger would, rather
    // than one jump.
    for (int i = 1; i <= 10; ++i) {
      input.MoveTouch(3, look + Vec2(10.0f * float(i), 0));
      engine.Frame(1 / 60.f);
    }
    input.EndTouch(3);
    Seconds(0.2);
    const engine::Vec3 after = controller->transform().forward();
    // atan2(x, z) gives the heading on the ground: 0 along +z and growing towards +x, so a turn to
    // the right is positive. The difference is not wrapped, so the view must not cross 180 degrees
    // during the drag.
    return glm::degrees(std::atan2(after.x, after.z) - std::atan2(before.x, before.z));
  }
};

TEST_F(SettingsWorldTest, LookSensitivityScalesTheTurnAndInvertedLookTurnsItRound) {
  Settings& settings = *Settings::instance;
  const float normal = TurnOfADrag();
  // Guards the comparisons below: if drags did nothing, twice zero and half of zero would match as
  // well.
  ASSERT_GT(normal, 1) << "a drag to the right turns right";

  settings.Set("lookSensitivity", 2);
  // The tolerance is 2% of the plain turn: for a turn of 20 degrees, the doubled one must be
  // within 0.4 of 40.
  EXPECT_NEAR(TurnOfADrag(), 2 * normal, 0.02f * normal);
  settings.Set("lookSensitivity", 0.5f);
  EXPECT_NEAR(TurnOfADrag(), 0.5f * normal, 0.02f * normal);

  // Sensitivity goes back to 1 first, so that only the direction differs from the first drag.
  settings.Set("lookSensitivity", 1);
  settings.Set("invertLook", 1);
  EXPECT_NEAR(TurnOfADrag(), -normal, 0.02f * normal);
}

TEST_F(SettingsWorldTest, LeftHandedMirrorsTheControlsAndTheyStillWork) {
  const Vec2 stick = Spot("Canvas/Joystick");
  const Vec2 fire = Spot("Canvas/Fire Button");
  // 960 is the middle of the 1920-pixel screen. Mirroring takes x to 1920 - x, so a stick at 300
  // would land at 1620.
  ASSERT_LT(stick.x, 960);

  Settings::instance->Set("leftHanded", 1);
  engine.Frame(1 / 60.f);
  EXPECT_NEAR(Spot("Canvas/Joystick").x, 1920 - stick.x, 0.5f);
  EXPECT_NEAR(Spot("Canvas/Fire Button").x, 1920 - fire.x, 0.5f);
  const engine::Rect look = engine.scene()
                                .Find("Canvas/Look Field")
                                ->GetComponent<engine::RectTransform>()
                                ->GetScreenRect();
  // The look field must cover exactly the left half, from 0 to 960.
  EXPECT_EQ(look.min.x, 0);
  EXPECT_EQ(look.max().x, 960);

  // The joystick on the right runs; a drag on the left turns.
  const engine::Vec3 start = controller->transform().position();
  const Vec2 thumb = Spot("Canvas/Joystick");
  input.BeginTouch(0, thumb);
  engine.Frame(1 / 60.f);
  // The thumb is pushed 120 pixels up and stays there for the whole second, since the touch ends
  // only after the checks.
  input.MoveTouch(0, thumb + Vec2(0, 120));
  Seconds(1);
  EXPECT_GT(glm::length(controller->transform().position() - start), 2) << "it ran";
  EXPECT_TRUE(controller->isMoving);
  input.EndTouch(0);
  // Lets the run die down before the heading is measured for the drag.
  Seconds(0.3);
  EXPECT_GT(TurnOfADrag(), 1) << "the look field on the left turns the view";

  // Compared with the position read before the first switch, so a mirror that did not undo itself
  // fully would show.
  Settings::instance->Set("leftHanded", 0);
  engine.Frame(1 / 60.f);
  EXPECT_NEAR(Spot("Canvas/Joystick").x, stick.x, 0.5f) << "and back";
}

TEST_F(SettingsWorldTest, GraphicsAndVolumesAreKeptWhereTheyAct) {
  Settings& settings = *Settings::instance;
  settings.Set("shadows", 0);
  settings.Set("resolutionScale", 0.75f);
  settings.Set("effectsVolume", 0.4f);
  settings.Set("musicVolume", 0);
  EXPECT_FALSE(engine::QualitySettings::Main().shadows);
  EXPECT_FLOAT_EQ(engine::QualitySettings::Main().resolutionScale, 0.75f);
  EXPECT_FLOAT_EQ(settings.effectsVolume, 0.4f);
  // Set alone puts the value in the store, as 0.4 * 100 = 40; no Save is needed to read it back
  // within the same run.
  EXPECT_EQ(engine::Store().GetInt("settings.effectsVolume"), 40);
  const auto& mixer = engine::Engine::Current().System<engine::AudioMixer>();
  EXPECT_FLOAT_EQ(mixer.GetVolume(engine::AudioGroup::Effects), 0.4f);
  EXPECT_FLOAT_EQ(mixer.GetVolume(engine::AudioGroup::Music), 0);
  // The master volume was not touched, so its group still equals the setting, and the effects
  // group holds plain 0.4 rather than a product with the master.
  EXPECT_FLOAT_EQ(mixer.GetVolume(engine::AudioGroup::Master), settings.masterVolume);
}

}  // namespace
