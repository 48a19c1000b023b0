// The mix as the device would hear it: where sounds fall in the buffer, group volumes,
// distance and side, voices that follow, end and make way, and time passing headless.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "AudioWorld.h"
#include "support/Stepping.h"

using namespace audiotest;

// Hears the mix through captured buffers, with sounds started either straight on the mixer or by a
// source in the scene. Render pulls the mixer without stepping the engine, which is enough for
// direct plays; tests that move, turn or destroy objects use Run, so that the change reaches the
// voices first. Voices and group volumes last from one pull to the next within a test, so a tone
// must have ended before the next one is measured alone. The last test pulls nothing and lets
// engine frames alone pass the time.
TEST_F(AudioWorld, ASoundAppearsInTheBufferFromTheMomentItIsPlayed) {
  // Pulling once beforehand moves the mixer past its start, so a tone at frame 0 of the next
  // buffer shows that it begins when played.
  Render(0.25f);
  AudioMixer::Sound sound;
  sound.clip = Tone(0.5f);
  mixer.Play(sound);
  Stereo out = Render(1);
  EXPECT_FLOAT_EQ(out.At(0, 0), 0.5f);
  EXPECT_FLOAT_EQ(out.At(0, 1), 0.5f);
  EXPECT_FLOAT_EQ(out.Peak(0, 0.51f), 0.0f) << "over after its length";
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(AudioWorld, AGroupAtZeroIsSilentWhileTheOtherPlaysOn) {
  struct Case {
    float master, effects, music;
    bool effectsHeard, musicHeard;
  };
  const Case cases[] = {
      {1, 1, 1, true, true},   {1, 0, 1, false, true},   {1, 1, 0, true, false},
      {0, 1, 1, false, false}, {0.5f, 1, 1, true, true},
  };
  SoundClip* tone = Tone(0.1f);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.master << " " << c.effects << " " << c.music);
    mixer.SetVolume(AudioGroup::Master, c.master);
    mixer.SetVolume(AudioGroup::Effects, c.effects);
    mixer.SetVolume(AudioGroup::Music, c.music);
    for (AudioGroup group : {AudioGroup::Effects, AudioGroup::Music}) {
      AudioMixer::Sound sound;
      sound.clip = tone;
      sound.group = group;
      mixer.Play(sound);
      const bool heard = group == AudioGroup::Effects ? c.effectsHeard : c.musicHeard;
      // The effects and music volumes are only 0 or 1 here, so the master alone scales what is
      // heard: at 0.5 the tone peaks at 0.5 * 0.5 = 0.25.
      const float expected = heard ? 0.5f * c.master : 0.0f;
      // Rendering 0.2 s of a 0.1 s tone ends the voice, so the next group is heard on its own.
      EXPECT_FLOAT_EQ(Render(0.2f).Peak(), expected);
    }
  }
  mixer.SetVolume(AudioGroup::Music, 7);
  EXPECT_EQ(mixer.GetVolume(AudioGroup::Music), 1) << "at most as authored";
}

TEST_F(AudioWorld, ASpatialSoundFallsOffWithDistanceToSilenceAtItsRange) {
  SoundClip* tone = Tone(0.1f);
  const float distances[] = {0, 1, 2, 4, 8, 16, 25, 29, 30, 40};
  float previous = 2;
  for (float d : distances) {
    SCOPED_TRACE(d);
    AudioMixer::Sound sound;
    sound.clip = tone;
    sound.spatial = true;
    sound.position = Vec3(0, 0, d);
    sound.minDistance = 2;
    sound.maxDistance = 30;
    mixer.Play(sound);
    // Every position lies straight ahead, so the sound is centred and the left channel alone gives
    // its level.
    const float level = Render(0.2f).Peak(0);
    if (d <= 2) {
      EXPECT_FLOAT_EQ(level, 0.5f) << "full within the near distance";
    } else if (d < 30) {
      // The first comparison is at 4, against the 0.5 heard at 2; from there each step must be
      // strictly quieter.
      EXPECT_LT(level, previous);
    } else {
      EXPECT_EQ(level, 0.0f);
    }
    if (d == 4) {
      // The near distance over the distance is the gain: 2 / 4 of 0.5 is 0.25.
      EXPECT_NEAR(level, 0.25f, 0.001f) << "half at twice the near distance";
    }
    previous = level;
  }
}

TEST_F(AudioWorld, ASpatialSoundPansToItsSideOfTheCameraAndTurnsWithIt) {
  AudioSource& right = Source(Tone(2), Vec3(3, 0, 0));
  right.Play();
  Stereo ahead = Run(0.1f);
  EXPECT_GT(ahead.Peak(1), 2 * ahead.Peak(0)) << "on the right";

  camera.transform().SetRotation(Euler(Vec3(0, 180, 0)));  // now it is on the left
  Run(0.05f);                                              // the gain glides over
  Stereo turned = Run(0.1f);
  EXPECT_GT(turned.Peak(0), 2 * turned.Peak(1));

  camera.transform().SetRotation(Euler(Vec3(0, 90, 0)));  // facing it: centred
  Run(0.05f);
  Stereo facing = Run(0.1f);
  EXPECT_NEAR(facing.Peak(0), facing.Peak(1), 0.001f);
  // At distance 3 a third of the 0.5 tone remains, about 0.167 in each ear, since the source's
  // near distance is left at its default.
  EXPECT_NEAR(facing.Peak(0), 0.5f / 3, 0.001f);
}

TEST_F(AudioWorld, ASourcesSoundFollowsItAndEndsWithIt) {
  AudioSource& source = Source(Tone(3), Vec3(0, 0, 1));
  source.maxDistance = 10;
  source.Play();
  EXPECT_GT(Run(0.1f).Peak(), 0.4f);
  source.transform().SetPosition(Vec3(0, 0, 20));
  // The gain glides to its new value, so each change gets a short run before measuring; otherwise
  // the peak would still catch the old level.
  Run(0.05f);
  EXPECT_EQ(Run(0.1f).Peak(), 0.0f) << "carried out of range";
  source.transform().SetPosition(Vec3(0, 0, 1));
  Run(0.05f);
  source.volume = 0.5f;
  Run(0.05f);
  // The voice lived on while out of range: back at distance 1 it plays at full gain, and 0.5 * 0.5
  // gives 0.25.
  EXPECT_NEAR(Run(0.1f).Peak(), 0.25f, 0.001f) << "its volume is read as it plays";

  Destroy(source.gameObject());
  Run(0.05f);
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(AudioWorld, WithoutAListenerSpatialSoundsPlayCentredAtFullLevel) {
  Destroy(camera);
  // The mixer's listener is checked only after a frame has run, which lets the destruction take
  // effect.
  Run(0.02f);
  EXPECT_EQ(mixer.listener(), nullptr);
  AudioMixer::Sound sound;
  sound.clip = Tone(0.1f);
  sound.spatial = true;
  sound.position = Vec3(100, 0, 0);
  mixer.Play(sound);
  Stereo out = Render(0.1f);
  EXPECT_FLOAT_EQ(out.Peak(0), 0.5f);
  EXPECT_FLOAT_EQ(out.Peak(1), 0.5f);
}

TEST_F(AudioWorld, PitchChangesHowLongASoundLasts) {
  AudioMixer::Sound sound;
  sound.clip = Tone(1);
  sound.pitch = 2;
  mixer.Play(sound);
  Stereo out = Render(1);
  // At pitch 2 the one-second tone lasts 0.5 s, and the two windows close in on that end from
  // either side.
  EXPECT_GT(out.Peak(0, 0.45f, 0.49f), 0.4f);
  EXPECT_EQ(out.Peak(0, 0.51f), 0.0f);
}

TEST_F(AudioWorld, WhenEveryVoiceIsBusyTheOldestSoundThatDoesNotLoopMakesWay) {
  AudioMixer::Sound loop;
  loop.clip = Tone(1, 0.01f);
  loop.loop = true;
  // The loop starts first and is therefore the oldest voice, so it would be the first to go if
  // looping sounds were not spared. With kMaxVoices + 10 shots after it, 11 sounds have to make
  // way.
  mixer.Play(loop);
  AudioMixer::Sound shot;
  shot.clip = Tone(1, 0.001f);
  for (size_t i = 0; i < AudioMixer::kMaxVoices + 10; ++i) mixer.Play(shot);
  EXPECT_EQ(mixer.voiceCount(), AudioMixer::kMaxVoices);
  Stereo out = Render(2.5f);
  // The shots last one second, so by 2.2 s nothing but the loop can reach this level.
  EXPECT_GT(out.Peak(0, 2.2f), 0.009f) << "the loop still plays";
}

TEST(AudioHeadless, TimePassesWithoutAnOutputAndNoDeviceIsOpened) {
  // Declared outside the engine's scope, because the mixer plays the clip's samples and the clip
  // must outlive it.
  SoundClip tone;
  tone.samples.assign(SoundClip::kSampleRate / 2, 0.5f);
  {
    Engine engine;
    GameObject& o = engine.scene().CreateObject("Source");
    o.AddComponent<AudioListener>();
    auto* source = o.AddComponent<AudioSource>();
    source->clip = &tone;
    source->Play();
    AudioMixer& mixer = engine.System<AudioMixer>();
    EXPECT_FALSE(mixer.pulled);
    // 25 frames fall short of the tone's half second and the 10 after them pass it, though nobody
    // calls Render.
    support::StepFrames(engine, 25);
    EXPECT_TRUE(source->isPlaying());
    support::StepFrames(engine, 10);
    EXPECT_FALSE(source->isPlaying()) << "half a second has passed";
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}
