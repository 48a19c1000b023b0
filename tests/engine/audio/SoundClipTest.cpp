// Sounds synthesised from their descriptions: pitch, timing, envelopes, filters, seamless
// loops, the messages a broken description gets, and every shipped sound.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "AudioWorld.h"
#include "engine/data/AssetDatabase.h"

using namespace audiotest;
using testing::HasSubstr;

namespace {

// Builds clips from JSON with ReadClip, which synthesises the samples as it loads, and then
// measures those samples directly; no mixer takes part. Three measures stand in for the ear: zero
// crossings for pitch, root mean square for loudness and the average step between samples for
// brightness. Broken descriptions must throw a LoadError from ReadClip, and the last test loads
// the real sounds through the asset database.
int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
  int n = 0;
  // Zero counts as positive, so a silent stretch adds no crossings.
  for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

// Covers from up to but not including to. An empty range gives 0 instead of dividing by zero; from
// must not exceed to, as the difference is unsigned.
float Rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return float(std::sqrt(sum / double(std::max<size_t>(1, to - from))));
}

// How much a signal moves from one sample to the next: high for bright sounds.
float Roughness(const std::vector<float>& s) {
  double sum = 0;
  for (size_t i = 1; i < s.size(); ++i) sum += std::abs(s[i] - s[i - 1]);
  return float(sum / double(s.size()));
}

constexpr size_t kRate = SoundClip::kSampleRate;

}  // namespace

TEST(SoundClip, ATonePlaysItsPitchForItsDurationAndGlidesToItsEndPitch) {
  auto steady = ReadClip(R"({"duration": 0.5, "layers": [{"frequency": 1000}]})");
  ASSERT_EQ(steady->samples.size(), kRate / 2);
  // A cycle crosses zero twice, so 500 cycles give about 1000 crossings.
  EXPECT_NEAR(ZeroCrossings(steady->samples, 0, kRate / 2), 1000, 4);  // 500 cycles

  auto glide = ReadClip(
      R"({"duration": 1, "layers": [{"frequency": 200, "frequencyEnd": 800, "release": 0}]})");
  const int early = ZeroCrossings(glide->samples, 0, kRate / 10);
  const int late = ZeroCrossings(glide->samples, kRate * 9 / 10, kRate);
  // The factors fit a glide by equal ratios: halfway through the first tenth the pitch is 200 *
  // 4^0.05, about 214 Hz, and halfway through the last it is 800 * 4^-0.05, about 746 Hz.
  EXPECT_NEAR(early, 2 * 200 * 0.1 * 1.07, 6);  // ~214 Hz over the first tenth
  EXPECT_NEAR(late, 2 * 800 * 0.1 * 0.93, 10);  // ~746 Hz over the last
}

TEST(SoundClip, LayersStartLateDecayToTheirSustainAndFadeAtTheirEnd) {
  auto clip = ReadClip(R"({"duration": 1, "layers": [
      {"frequency": 500, "start": 0.2, "length": 0.5, "attack": 0.01, "decay": 0.1,
       "sustain": 0.25, "release": 0.1}]})");
  const auto& s = clip->samples;
  EXPECT_EQ(Rms(s, 0, kRate / 5), 0.0f) << "silent before its start";
  // The attack ends at 0.21 s and the decay at 0.31 s, so this window catches the top and the next
  // one the sustain. The decay has already begun here, which the tolerance allows for.
  const float peak = Rms(s, kRate * 21 / 100, kRate * 22 / 100);
  const float held = Rms(s, kRate * 40 / 100, kRate * 50 / 100);
  EXPECT_NEAR(held / peak, 0.25f, 0.05f);
  // The layer ends at 0.2 + 0.5 = 0.7 s, so this is the last tenth of its 0.1 s release.
  EXPECT_LT(Rms(s, kRate * 69 / 100, kRate * 70 / 100), held * 0.2f) << "fading at its end";
  EXPECT_EQ(Rms(s, kRate * 71 / 100, kRate), 0.0f) << "silent after its length";
}

TEST(SoundClip, ALowPassDarkensNoiseAndAHighPassBrightensIt) {
  auto make = [](const char* filter) {
    std::string json = R"({"duration": 0.5, "layers": [{"wave": "Noise", "filter": ")" +
                       std::string(filter) + R"(", "cutoff": 800}]})";
    return ReadClip(json.c_str());
  };
  const float plain = Roughness(make("None")->samples);
  EXPECT_LT(Roughness(make("LowPass")->samples), plain * 0.3f);
  // Roughness grows with loudness, and a high-pass takes energy away, so the result need only stay
  // near the plain noise. Together with the lower level checked next, that makes it brighter for
  // its loudness.
  EXPECT_GT(Roughness(make("HighPass")->samples), plain * 0.8f);
  EXPECT_LT(Rms(make("HighPass")->samples, 0, kRate / 2), Rms(make("None")->samples, 0, kRate / 2));
}

TEST(SoundClip, TheSameDescriptionSoundsTheSameAndTheSeedChangesTheNoise) {
  const char* a = R"({"duration": 0.1, "seed": 3, "layers": [{"wave": "Noise"}]})";
  const char* b = R"({"duration": 0.1, "seed": 4, "layers": [{"wave": "Noise"}]})";
  // Samples are compared exactly, so synthesis must give identical values on every load.
  EXPECT_EQ(ReadClip(a)->samples, ReadClip(a)->samples);
  EXPECT_NE(ReadClip(a)->samples, ReadClip(b)->samples);
}

TEST(SoundClip, ASeamlessClipFlowsFromItsEndIntoItsStart) {
  // Darkened noise moves little per sample; a plain cut would jump by its whole swing.
  const char* json = R"({"duration": 1, "seamless": true, "loopFade": 0.2, "layers": [
      {"wave": "Noise", "filter": "LowPass", "cutoff": 200, "attack": 0, "release": 0}]})";
  auto clip = ReadClip(json);
  const auto& s = clip->samples;
  // The loop fade must not change the clip's length.
  ASSERT_EQ(s.size(), kRate);
  // The last and first samples become neighbours when the clip repeats. Attack and release are 0,
  // so the envelope cannot hide a jump by silencing both ends.
  const float seam = std::abs(s.front() - s.back());
  EXPECT_LT(seam, 4 * Roughness(s));
  // A clip that faded to nothing at its ends would pass the seam check, so its opening must also
  // keep over half the later level.
  EXPECT_GT(Rms(s, 0, kRate / 10), 0.5f * Rms(s, kRate / 2, kRate)) << "no dip at the seam";
}

TEST(SoundClip, ABrokenDescriptionIsNamedWithItsPlace) {
  struct Case {
    const char* json;
    // Matched as a substring, so a case gives just the part it is about; the first also pins the
    // file name.
    const char* message;
  };
  // Fields a case leaves out take their defaults. A start of 1 and a loop fade of 0.8 are refused
  // only because the default duration is short, so raising it could make those cases load.
  const Case cases[] = {
      {R"({"duration": 0, "layers": [{}]})",
       "sounds/test.json: at /duration: expected a duration of up to 30 seconds, found 0"},
      {R"({"duration": 31, "layers": [{}]})", "at /duration: expected a duration of up to 30"},
      {R"({"duration": 1, "layers": []})", "at /layers: expected at least one layer"},
      {R"({"layers": [{}, {"frequency": -5}]})",
       "at /layers/1/frequency: expected a frequency above 0 Hz, found -5"},
      {R"({"layers": [{"start": 1}]})", "at /layers/0/start: expected a start within"},
      {R"({"layers": [{"sustain": 1.5}]})", "at /layers/0/sustain: expected a level from 0 to 1"},
      {R"({"layers": [{"decay": -1}]})", "at /layers/0/decay: expected 0 seconds or more"},
      {R"({"layers": [{"filter": "LowPass", "cutoff": 0}]})",
       "at /layers/0/cutoff: expected a cutoff from 10 to 20000 Hz, found 0"},
      {R"({"layers": [{"filter": "BandPass", "resonance": 0}]})", "at /layers/0/resonance"},
      {R"({"seamless": true, "loopFade": 0.8, "layers": [{}]})",
       "at /loopFade: expected a loop fade of up to half the duration"},
      {R"({"layers": [{"wave": "Nois"}]})", "at /layers/0/wave: unknown name 'Nois'"},
      {R"({"layers": [{"frequncy": 3}]})", "unknown field 'frequncy'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Reaching the line after ReadClip means nothing was thrown. An exception of another type is
    // not caught here and fails the test as well.
    try {
      ReadClip(c.json);
      ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
  // Noise has no pitch to check.
  EXPECT_NO_THROW(ReadClip(R"({"layers": [{"wave": "Noise", "frequency": 0}]})"));
}

TEST(SoundClip, EveryShippedSoundLoadsAndIsAudibleWithoutClipping) {
  Engine engine;
  engine.assetsDirectory = LR_SOURCE_DIR "/assets";
  auto sounds = engine.System<AssetDatabase>().LoadFolder("sounds", typeid(SoundClip));
  // Without a minimum, an empty or misplaced folder would pass, since the loop below would check
  // nothing.
  ASSERT_GE(sounds.size(), 16u);
  for (Asset* a : sounds) {
    SCOPED_TRACE(a->assetPath);
    // The folder was loaded as SoundClip, which is what allows the unchecked cast.
    auto* clip = static_cast<SoundClip*>(a);
    float peak = 0;
    for (float s : clip->samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.02f);
    EXPECT_LE(peak, 1.0f);
  }
}
