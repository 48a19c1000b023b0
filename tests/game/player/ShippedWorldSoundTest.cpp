// The shipped world's sound, headless: ears at the player turning with the camera, the day's
// bed playing, taps on the HUD's buttons, the level-up, and no sound device opened.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "ShippedWorld.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundClip.h"

namespace {

class ShippedWorldSound : public ShippedWorld {
 protected:
  engine::AudioMixer& mixer = engine.System<engine::AudioMixer>();
  engine::AudioSource& Source(const char* path) {
    return *engine.scene().Find(path)->GetComponent<engine::AudioSource>();
  }
  bool Playing(const char* clip) {
    for (auto* s : engine.scene().FindObjectsOfType<engine::AudioSource>())
      if (s->clip && s->clip->assetPath == clip && s->isPlaying()) return true;
    return false;
  }
};

TEST_F(ShippedWorldSound, TheWorldIsHeardFromThePlayerWithTheDaysBedUnderIt) {
  ASSERT_NE(mixer.listener(), nullptr);
  EXPECT_EQ(&mixer.listener()->gameObject(), engine.scene().Find("Player/Camera Pole"));
  EXPECT_TRUE(Source("Ambience/Day").isPlaying());
  EXPECT_GT(Source("Ambience/Day").volume, 0.0f);
  EXPECT_EQ(Source("Ambience/Night").volume, 0.0f);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "a headless run opens no sound device";
}

TEST_F(ShippedWorldSound, TheHudsButtonsTapAndALevelUpChimes) {
  mixer.pulled = true;  // hold the sounds where they are, to look at them
  std::vector<float> second(2 * engine::SoundClip::kSampleRate);
  for (const char* button : {"Canvas/Heal Button", "Canvas/Weapon Button"}) {
    SCOPED_TRACE(button);
    mixer.Render(second);  // quiet again
    EXPECT_FALSE(Playing("sounds/button_tap.json"));
    Tap(button, 1);
    EXPECT_TRUE(Playing("sounds/button_tap.json"));
  }
  GameManager::instance->player->LevelUp();
  EXPECT_TRUE(Playing("sounds/level_up.json"));
}

}  // namespace
