// Zombies heard from the player: groans now and then, louder the nearer the zombie, and a
// last cry at its defeat after which it is silent.

#include <gtest/gtest.h>

#include "ZombieWorld.h"
#include "engine/audio/AudioCapture.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace zombietest {

using audiotest::Record;
using audiotest::Stereo;

class ZombieVoice : public ZombieWorld {
 protected:
  void SetUp() override {
    ZombieWorld::SetUp();
    player->gameObject().AddComponent<AudioListener>();
  }
  static AudioSource& Voice(DefaultZombie& z) {
    return *z.transform().Find("Voice")->GetComponent<AudioSource>();
  }
};

TEST_F(ZombieVoice, AGroanFallsWithTheZombiesDistanceToSilenceOutOfEarshot) {
  const float distances[] = {2, 5, 10, 20, 30};
  float previous = 2;
  for (float d : distances) {
    SCOPED_TRACE(d);
    DefaultZombie& z = Place(Vec3(0, 0, -10 + d));
    AudioSource& voice = Voice(z);
    voice.Stop();  // no groan of its own choosing
    voice.pitchSpread = 0;
    voice.Play();
    const float level = Record(engine, 2).Peak();
    if (d < 25) {
      EXPECT_LT(level, previous);
      EXPECT_GT(level, 0.0f);
    } else {
      EXPECT_EQ(level, 0.0f);
    }
    previous = level;
    Destroy(z.gameObject());
    Frame();
  }
}

TEST_F(ZombieVoice, AZombieGroansNowAndThenUntilItsDefeatCriesOutOnce) {
  DefaultZombie& z = Place(Vec3(0, 0, -7));
  const Stereo alive = Record(engine, 30);
  const size_t groans = alive.Onsets(0.01f, 1).size();
  EXPECT_GE(groans, 2u);
  EXPECT_LE(groans, 7u);

  Base(z).GetDamage(100);
  EXPECT_FALSE(Voice(z).isPlaying());
  EXPECT_TRUE(Base(z).defeatSound->isPlaying()) << "its last cry";
  const Stereo defeat = Record(engine, 30);
  EXPECT_EQ(defeat.Onsets(0.01f, 1).size(), 1u);
  EXPECT_EQ(defeat.Peak(0, 2.5f), 0.0f) << "silent once the cry is over";
}

}  // namespace zombietest
