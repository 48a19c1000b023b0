// A source's plays: overlapping shots, one restarting loop, playing whenever enabled, repeats
// at random intervals until stopped, other clips by path, and clips at a point.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AudioWorld.h"
#include "engine/core/Log.h"

using namespace audiotest;

// Builds sources in the AudioWorld fixture, plays them, and judges the result from the mixer's
// voice count and the samples it gives out. Run steps the engine and pulls one block of sound for
// each frame, so schedules and destruction move on; Render pulls sound alone, with no engine
// frame. Source enables its component before the test sets more fields, so settings read on
// enabling need a later toggle or an unbuilt object.
TEST_F(AudioWorld, ShotsOverlapWhileALoopingSourceKeepsOneLoop) {
  AudioSource& gun = Source(Tone(0.5f), Vec3(0));
  gun.Play();
  Run(0.1f);
  gun.Play();
  EXPECT_EQ(mixer.voiceCount(), 2u);
  // Two tones of level 0.5 add up to 1.0; one alone would peak at 0.5.
  EXPECT_NEAR(Run(0.1f).Peak(), 1.0f, 0.001f) << "both ring at once";

  gun.loop = true;
  gun.Play();
  gun.Play();
  // The two shots are 0.2 s and 0.1 s into their 0.5 s tone, so a count of 1 means the looping
  // play ended them too.
  EXPECT_EQ(mixer.voiceCount(), 1u);
  Run(2);
  EXPECT_TRUE(gun.isPlaying());
  gun.Stop();
  EXPECT_FALSE(gun.isPlaying());
}

TEST_F(AudioWorld, PlayOnAwakePlaysWhenEnabledAndDisablingSilences) {
  GameObject& bed = engine.scene().CreateUnbuilt("Bed");
  auto* source = bed.AddComponent<AudioSource>();
  source->clip = Tone(1);
  source->loop = true;
  source->spatial = false;
  source->playOnAwake = true;
  engine.scene().Build(bed);
  EXPECT_TRUE(source->isPlaying());
  bed.SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(Run(0.1f).Peak(), 0.0f);
  bed.SetActive(true);
  EXPECT_GT(Run(0.1f).Peak(), 0.4f);
}

TEST_F(AudioWorld, ARepeatingSourcePlaysAtRandomIntervalsUntilStopped) {
  AudioSource& groan = Source(Tone(0.05f), Vec3(0));
  groan.repeatMin = 0.5f;
  groan.repeatMax = 1.0f;
  groan.gameObject().SetActive(false);
  groan.gameObject().SetActive(true);  // the schedule starts on enable

  // Count the starts: the tone is short, so each play is a separate rise out of silence.
  Stereo out = Run(10);
  int plays = 0;
  for (size_t f = 1; f < out.frames(); ++f) plays += out.At(f, 0) > 0 && out.At(f - 1, 0) == 0;
  // Gaps of 0.5 to 1.0 s give at least 10 starts in 10 s, and at most 20 gaps, so 21 starts.
  EXPECT_GE(plays, 10);
  EXPECT_LE(plays, 21);

  groan.Stop();
  EXPECT_EQ(Run(3).Peak(), 0.0f) << "held after Stop";
  groan.Play();
  EXPECT_GT(Run(3).Peak(), 0.0f) << "and repeating again after Play";
}

TEST_F(AudioWorld, RepeatsGoOnForTheOthersWhenARepeatingSourceIsDestroyed) {
  std::vector<AudioSource*> groans;
  for (int i = 0; i < 3; ++i) {
    AudioSource& groan = Source(Tone(0.05f), Vec3(0), "Groan");
    groan.repeatMin = 0.2f;
    groan.repeatMax = 0.4f;
    groan.gameObject().SetActive(false);
    groan.gameObject().SetActive(true);
    groans.push_back(&groan);
  }
  Run(1);
  Destroy(groans[0]->gameObject());
  Destroy(*groans[1]);
  Run(0.5f);
  EXPECT_GT(Run(2).Peak(), 0.0f) << "the last one still repeats";
  groans[2]->Stop();
  EXPECT_EQ(Run(1).Peak(), 0.0f);
}

TEST_F(AudioWorld, PitchSpreadVariesEachPlayWithinItsBounds) {
  AudioSource& step = Source(Tone(1), Vec3(0));
  step.pitchSpread = 0.2f;
  std::vector<size_t> lengths;
  for (int i = 0; i < 5; ++i) {
    step.Play();
    Stereo out = Render(1.5f);
    size_t n = 0;
    while (n < out.frames() && out.At(n, 0) > 0) ++n;
    lengths.push_back(n);
    // Pitch between 0.8 and 1.2 makes a one-second tone last 0.833 to 1.25 s, which the 1.5 s
    // render holds whole; two frames allow for rounding.
    EXPECT_GE(n, Stereo::Frame(1 / 1.2f) - 2);
    EXPECT_LE(n, Stereo::Frame(1 / 0.8f) + 2);
  }
  // Both searches return the first match, so the iterators are equal only if all five lengths are.
  EXPECT_NE(std::min_element(lengths.begin(), lengths.end()),
            std::max_element(lengths.begin(), lengths.end()));
}

TEST_F(AudioWorld, ClipsByPathPlayFromASourceOrAtAPointAndAMissingOneIsNamedOnce) {
  engine.assetsDirectory = LR_SOURCE_DIR "/assets";
  AudioSource& voice = Source(nullptr, Vec3(0, 0, 1));
  voice.PlayOneShot("sounds/zombie_defeat.json");
  EXPECT_TRUE(voice.isPlaying());
  AudioSource::PlayClipAtPoint("sounds/explosion.json", Vec3(0, 0, 5));
  EXPECT_EQ(mixer.voiceCount(), 2u);
  EXPECT_GT(Run(0.5f).Peak(), 0.01f);

  engine.log().Clear();
  voice.PlayOneShot("sounds/nothing.json");
  AudioSource::PlayClipAtPoint("sounds/nothing.json", Vec3(0));
  EXPECT_EQ(mixer.voiceCount(), 2u);
  ASSERT_EQ(engine.log().lines().size(), 1u);
  EXPECT_THAT(engine.log().lines()[0], testing::HasSubstr("sounds/nothing.json"));
}
