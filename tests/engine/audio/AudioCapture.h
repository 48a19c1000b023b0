#pragma once
// What a scene sounds like, captured as the sound device would pull it: frames of the tests'
// fixed length, each followed by its share of the mix, and measures of the result.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "support/Stepping.h"

namespace audiotest {

// Stereo frames, left and right interleaved.
struct Stereo {
  std::vector<float> samples;

  static size_t Frame(float seconds) {
    return size_t(std::lround(seconds * engine::AudioMixer::kSampleRate));
  }
  static float Seconds(size_t frame) { return float(frame) / engine::AudioMixer::kSampleRate; }

  size_t frames() const { return samples.size() / 2; }
  float At(size_t frame, int channel) const { return samples[2 * frame + channel]; }
  // The loudest sample of a channel between two times in seconds.
  float Peak(int channel, float from = 0, float to = 1e9f) const {
    float peak = 0;
    for (size_t f = Frame(from); f < std::min(frames(), Frame(to)); ++f)
      peak = std::max(peak, std::abs(At(f, channel)));
    return peak;
  }
  float Peak() const { return std::max(Peak(0), Peak(1)); }
  // The times at which sound rises above `threshold` after at least `quiet` seconds below it.
  std::vector<float> Onsets(float threshold = 0.01f, float quiet = 0.1f) const {
    std::vector<float> out;
    size_t silent = Frame(quiet);
    for (size_t f = 0; f < frames(); ++f) {
      const bool loud = std::max(std::abs(At(f, 0)), std::abs(At(f, 1))) > threshold;
      if (loud && silent >= Frame(quiet)) out.push_back(Seconds(f));
      silent = loud ? 0 : silent + 1;
    }
    return out;
  }
};

// Runs `seconds` of frames and returns what they sounded like.
inline Stereo Record(engine::Engine& engine, float seconds) {
  engine::AudioMixer& mixer = engine.System<engine::AudioMixer>();
  mixer.pulled = true;
  Stereo out;
  std::vector<float> block(2 * Stereo::Frame(support::kFrameSeconds));
  for (long i = std::lround(seconds / support::kFrameSeconds); i > 0; --i) {
    support::StepFrames(engine, 1);
    mixer.Render(block);
    out.samples.insert(out.samples.end(), block.begin(), block.end());
  }
  return out;
}

}  // namespace audiotest
