// What the player hears of the survivor: a step where each foot event of the running
// animation falls, a cry at a hit it lives through and another at its defeat.

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioCapture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/data/SceneLoader.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"

using audiotest::Record;
using audiotest::Stereo;

namespace {

// The tests build a small world with a listener, a player of 3 health and three sound sources,
// then listen to what comes out. The running test gives the animator a controller whose foot
// events have known times and compares these with the onsets in a recording. The damage test asks
// the sources themselves whether they play. Recording also advances the engine, so it doubles as
// the way to let time pass.
const char* kWorld = R"({
  "objects": [
    {"name": "Hub", "components": [{"type": "GameManager", "player": "Player"}]},
    {"name": "Camera", "position": [0, 2, -4], "components": [{"type": "AudioListener"}]},
    {"name": "Player", "tag": "Player",
     "components": [{"type": "Player", "maxHealth": 3, "hurtSound": "Player/Sounds/Hurt",
                     "defeatSound": "Player/Sounds/Defeat"}],
     "children": [
       {"name": "graphics", "components": [
         {"type": "Animator"}, {"type": "Footsteps", "sound": "Player/Sounds/Footstep"}]},
       {"name": "Sounds", "children": [
         {"name": "Footstep", "components": [
           {"type": "AudioSource", "clip": "sounds/footstep.json", "pitchSpread": 0.12}]},
         {"name": "Hurt", "components": [
           {"type": "AudioSource", "clip": "sounds/player_hurt.json"}]},
         {"name": "Defeat", "components": [
           {"type": "AudioSource", "clip": "sounds/player_defeat.json"}]}]}
     ]}
  ]
})";

// A run whose feet land a quarter and three quarters through each second.
const char* kRun = R"({
  "layers": [{"name": "Base", "states": [
    {"name": "Run", "length": 1, "loop": true,
     "events": [{"time": 0.25, "function": "Left"}, {"time": 0.75, "function": "Right"}]}]}]})";

class PlayerSound : public testing::Test {
 protected:
  // The assets directory is set before the scene loads, because the scene names its clips by paths
  // relative to it.
  void SetUp() override {
    engine.assetsDirectory = LR_SOURCE_DIR "/assets";
    engine::LoadSceneJson(engine, engine::Json::parse(kWorld), "world.json");
    player = GameManager::instance->player.Get();
  }
  // The name has to be one of the children of Sounds in the world above, as the lookup is
  // dereferenced at once.
  engine::AudioSource& Voice(const char* name) {
    return *engine.scene()
                .Find(std::string("Player/Sounds/") + name)
                ->GetComponent<engine::AudioSource>();
  }

  // Declared before the engine and so destroyed after it: the animator is handed a bare pointer to
  // this controller, which has to outlive the scene.
  std::unique_ptr<engine::AnimatorController> run =
      engine::AnimatorController::FromJson(engine::Json::parse(kRun), "anim/run.json");
  engine::Engine engine;
  Player* player = nullptr;
};

TEST_F(PlayerSound, EachStepSoundsWhereItsFootEventFalls) {
  engine.scene()
      .Find("Player/graphics")
      ->GetComponent<engine::Animator>()
      ->SetController(run.get());
  // Just over two loops of the one second run, so four steps fall inside and the fifth, at 2.25,
  // stays out.
  Stereo heard = Record(engine, 2.1f);
  const std::vector<float> onsets = heard.Onsets();
  const float expected[] = {0.25f, 0.75f, 1.25f, 1.75f};
  // The loop below indexes the expected times by the number of onsets, so a different count has to
  // end the test here.
  ASSERT_EQ(onsets.size(), std::size(expected));
  // The event fires in the frame that reaches its moment, heard from that frame's sound on.
  for (size_t i = 0; i < onsets.size(); ++i) EXPECT_NEAR(onsets[i], expected[i], 1.5f / 60);
}

TEST_F(PlayerSound, AHitItLivesThroughCriesOutAndTheFatalOneSoundsItsDefeat) {
  // Takes one of the 3 points, so the player survives.
  player->Damage(1);
  EXPECT_TRUE(Voice("Hurt").isPlaying());
  EXPECT_FALSE(Voice("Defeat").isPlaying());
  // A second is longer than the cry, so the source is silent again before the fatal hit.
  Record(engine, 1);
  EXPECT_FALSE(Voice("Hurt").isPlaying());

  // More than the 2 points left.
  player->Damage(5);
  EXPECT_TRUE(Voice("Defeat").isPlaying());
  EXPECT_FALSE(Voice("Hurt").isPlaying()) << "the fatal blow is not a hurt";
  // A source can play and still not be heard, so the recorded level is checked too.
  EXPECT_GT(Record(engine, 0.5f).Peak(), 0.05f);

  // Stopped by hand, so that a source found playing after the next hit could only have been
  // started by that hit.
  Voice("Defeat").Stop();
  player->Damage(1);  // already down
  EXPECT_FALSE(Voice("Hurt").isPlaying());
  EXPECT_FALSE(Voice("Defeat").isPlaying());
}

}  // namespace
