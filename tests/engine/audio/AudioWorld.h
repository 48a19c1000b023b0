#pragma once
// A tiny world for sound tests: a listener at the origin facing +Z, a mixer pulled like the
// sound device, and clips written inline.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "AudioCapture.h"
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
  Stereo Run(float seconds) { return Record(engine, seconds); }
  Stereo Render(float seconds) {
    Stereo out;
    out.samples.resize(2 * Stereo::Frame(seconds));
    mixer.Render(out.samples);
    return out;
  }
};

}  // namespace audiotest
