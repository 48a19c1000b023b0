// The beds of sound under the world: the day's plays by day, the night's by night, one fading
// into the other as the night flag turns, both under the music volume.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioCapture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/data/SceneLoader.h"
#include "game/core/GameManager.h"
#include "support/Stepping.h"

using audiotest::Record;

namespace {

// Loads a small world with a hub and two looping beds, flips the hub's night flag and records
// audio to move time on. The Ambience component reads the flag and drives both sources' volumes,
// so the tests look at those volumes as well as at the recorded sound. Day is authored at 0.8 and
// Night gives no volume, which leaves it at 1, so the fade has to keep two different top levels.
const char* kWorld = R"({
  "objects": [
    {"name": "Hub", "components": [{"type": "GameManager"}]},
    {"name": "Ambience",
     "components": [{"type": "Ambience", "day": "Ambience/Day", "night": "Ambience/Night",
                     "fadeSeconds": 2}],
     "children": [
       {"name": "Day", "components": [
         {"type": "AudioSource", "clip": "sounds/ambient_day.json", "group": "Music",
          "volume": 0.8, "loop": true, "playOnAwake": true, "spatial": false}]},
       {"name": "Night", "components": [
         {"type": "AudioSource", "clip": "sounds/ambient_night.json", "group": "Music",
          "loop": true, "playOnAwake": true, "spatial": false}]}]}
  ]
})";

class AmbientBeds : public testing::Test {
 protected:
  void SetUp() override {
    engine.assetsDirectory = LR_SOURCE_DIR "/assets";
    engine::LoadSceneJson(engine, engine::Json::parse(kWorld), "world.json");
    day = engine.scene().Find("Ambience/Day")->GetComponent<engine::AudioSource>();
    night = engine.scene().Find("Ambience/Night")->GetComponent<engine::AudioSource>();
  }
  engine::Engine engine;
  engine::AudioSource* day = nullptr;
  engine::AudioSource* night = nullptr;
};

TEST_F(AmbientBeds, TheDayBedFadesIntoTheNightBedAndBackAtTheirAuthoredLevels) {
  EXPECT_GT(Record(engine, 0.5f).Peak(), 0.01f);
  EXPECT_FLOAT_EQ(day->volume, 0.8f);
  EXPECT_FLOAT_EQ(night->volume, 0.0f);

  GameManager::instance->isNight = true;
  // One second of a two-second fade. At equal power each bed stands at the square root of one
  // half, about 0.707, of its own level: near 0.566 for the day and 0.707 for the night.
  Record(engine, 1);
  EXPECT_NEAR(day->volume, 0.8f * std::sqrt(0.5f), 0.02f) << "halfway, at equal power";
  EXPECT_NEAR(night->volume, std::sqrt(0.5f), 0.02f);
  // Brings the total to 2.1 s, just past the end of the fade, so the volumes must have settled.
  Record(engine, 1.1f);
  EXPECT_NEAR(day->volume, 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(night->volume, 1.0f);
  EXPECT_TRUE(day->isPlaying()) << "both beds run on, so a fade back picks up where it is";

  GameManager::instance->isNight = false;
  Record(engine, 2.1f);
  EXPECT_FLOAT_EQ(day->volume, 0.8f);
  EXPECT_NEAR(night->volume, 0.0f, 1e-6f);
}

TEST_F(AmbientBeds, TheBedsFallSilentWithTheMusicVolume) {
  engine.System<engine::AudioMixer>().SetVolume(engine::AudioGroup::Music, 0);
  EXPECT_EQ(Record(engine, 1).Peak(), 0.0f);
}

TEST(AmbienceAtNight, AWorldThatStartsAtNightStartsWithTheNightBed) {
  engine::Engine engine;
  engine.assetsDirectory = LR_SOURCE_DIR "/assets";
  engine::Json world = engine::Json::parse(kWorld);
  // Set in the world's data before loading, so the flag is already true when Ambience starts.
  world["objects"][0]["components"][0]["isNight"] = true;
  engine::LoadSceneJson(engine, world, "world.json");
  // A single frame is far shorter than the fade, so full night volume here means that no fade was
  // played.
  support::StepFrames(engine, 1);
  auto* day = engine.scene().Find("Ambience/Day")->GetComponent<engine::AudioSource>();
  auto* night = engine.scene().Find("Ambience/Night")->GetComponent<engine::AudioSource>();
  EXPECT_NEAR(day->volume, 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(night->volume, 1.0f);
}

}  // namespace
