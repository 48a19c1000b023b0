#pragma once
// A tiny world for sound tests: a listener at the origin facing +Z, a mixer pulled like the
// sound device, clips written inline, and measures of what came out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace audiotest {

using namespace engine;

// A clip read from `json` as the asset loader reads one; throws its LoadError.
inline std::unique_ptr<SoundClip> ReadClip(const char* json) {
  auto clip = std::make_unique<SoundClip>();
  LoadContext ctx;
  ctx.file = "sounds/test.json";
  ReadFields(*TypeRegistry::Find("SoundClip"), clip.get(), clip.get(), Json::parse(json), ctx,
             {"type"});
  clip->OnLoaded(ctx);
  return clip;
}

// Stereo frames, left and right interleaved.
struct Stereo {
  std::vector<float> samples;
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
  static size_t Frame(float seconds) {
    return size_t(std::lround(seconds * AudioMixer::kSampleRate));
  }
};

class AudioWorld : public ::testing::Test {
 protected:
  // Clips outlive the engine, whose mixer plays them.
  std::vector<std::unique_ptr<SoundClip>> clips_;
  Engine engine;
  AudioMixer& mixer = engine.System<AudioMixer>();
  GameObject& camera = engine.scene().CreateObject("Camera");
  AudioListener* listener = camera.AddComponent<AudioListener>();

  AudioWorld() { mixer.pulled = true; }

  SoundClip* Clip(const char* json) {
    clips_.push_back(ReadClip(json));
    return clips_.back().get();
  }
  // A steady tone at `level` for `seconds`, without fades.
  SoundClip* Tone(float seconds, float level = 0.5f) {
    auto clip = std::make_unique<SoundClip>();
    clip->samples.assign(Stereo::Frame(seconds), level);
    clips_.push_back(std::move(clip));
    return clips_.back().get();
  }
  AudioSource& Source(SoundClip* clip, const Vec3& at, const char* name = "Source") {
    GameObject& o = engine.scene().CreateObject(name);
    o.transform().SetPosition(at);
    auto* s = o.AddComponent<AudioSource>();
    s->clip = clip;
    return *s;
  }
  // Frames of 1/60 s, each followed by its share of sound, as the device pulls it.
  Stereo Run(float seconds) {
    Stereo out;
    std::vector<float> block(2 * AudioMixer::kSampleRate / 60);
    for (long i = std::lround(seconds * 60); i > 0; --i) {
      engine.Frame(1 / 60.f);
      mixer.Render(block);
      out.samples.insert(out.samples.end(), block.begin(), block.end());
    }
    return out;
  }
  Stereo Render(float seconds) {
    Stereo out;
    out.samples.resize(2 * Stereo::Frame(seconds));
    mixer.Render(out.samples);
    return out;
  }
};

}  // namespace audiotest
