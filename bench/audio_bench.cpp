// The cost of sound: mixing one frame's share (1/60 s) of many spatial voices that follow
// their sources, and synthesising every shipped clip as the world's start-up does.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"

using namespace engine;

namespace {

// Only moving the sources and Render are timed: the loop never calls engine.Frame, so no other
// per-frame work is in the number.
void BM_MixOneFrame(benchmark::State& state) {
  Engine engine;
  engine.assetsDirectory = LR_SOURCE_DIR "/assets";
  AudioMixer& mixer = engine.System<AudioMixer>();
  mixer.pulled = true;
  engine.scene().CreateObject("Ears").AddComponent<AudioListener>();
  std::vector<AudioSource*> sources;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& o = engine.scene().CreateObject("Zombie");
    // Rows of eight, 2 m apart: source 10 stands at x = -4, z = 3.
    o.transform().SetPosition(Vec3(float(i % 8) * 2 - 8, 0, float(i / 8) * 2 + 1));
    auto* s = o.AddComponent<AudioSource>();
    // Long enough to last the run.
    s->clip = engine.System<AssetDatabase>().Load<SoundClip>("sounds/ambient_night.json");
    s->loop = true;
    s->maxDistance = 100;
    s->Play();
    sources.push_back(s);
  }
  // Two floats for each sample time in 1/60 s; Render gets the same block every round, so the loop
  // allocates no buffer.
  std::vector<float> block(2 * AudioMixer::kSampleRate / 60);
  float t = 0;
  for (auto _ : state) {
    t += 1 / 60.f;
    // The offsets add up: steps of 0.05 * sin(t) at 60 a second swing each source between 0 and
    // about 6 m from its start along x.
    for (AudioSource* s : sources)
      s->transform().SetPosition(s->transform().position() + Vec3(std::sin(t) * 0.05f, 0, 0));
    mixer.Render(block);
    benchmark::DoNotOptimize(block.data());
  }
  state.counters["voices"] = double(mixer.voiceCount());
}
BENCHMARK(BM_MixOneFrame)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_SynthesizeShippedSounds(benchmark::State& state) {
  size_t samples = 0;
  // A new engine each round keeps clips loaded earlier from being reused; its construction and
  // destruction are timed too.
  for (auto _ : state) {
    Engine engine;
    engine.assetsDirectory = LR_SOURCE_DIR "/assets";
    // Reset, so that the counter holds one round's sound, not the sum of all.
    samples = 0;
    for (Asset* a : engine.System<AssetDatabase>().LoadFolder("sounds", typeid(SoundClip)))
      samples += static_cast<SoundClip*>(a)->samples.size();
  }
  state.counters["seconds of sound"] = double(samples) / SoundClip::kSampleRate;
}
BENCHMARK(BM_SynthesizeShippedSounds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
