// Whole frames of the shipped world: frames per second headless (idle, and played by the
// committed input recording) and drawn in a window (Mesa's software renderer under Xvfb will
// do), and the draw calls a frame of the world issues with
// 100 and 1,000 more instances of one mesh in it. The game's own run report carries the same
// numbers for a real run (--report, under "performance").
//   xvfb-run -a build/release/bench/bench_frame_bench

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "NavCacheFolder.h"
#include "RenderedFrames.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/nav/NavMesh.h"
#include "engine/platform/InputRecording.h"
#include "engine/platform/Window.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace {

constexpr float kFrame = 1 / 60.f;

void LoadWorld(engine::Engine& engine) {
  engine.assetsDirectory = LR_SOURCE_DIR "/assets";
  engine.saveDirectory = "";  // progress in memory: the bench leaves no save behind
  engine::NavMesh& nav = engine.System<engine::NavMesh>();
  nav.cacheDirectory = bench::NavCacheFolder("world");
  engine.random().Seed(1);
  engine::LoadScene(engine, "scenes/world.json");
  nav.EnsureBuilt();  // the mesh is the load's work, not a frame's
}

// Crates in rows in front of the player, all of one mesh and one material.
void AddCrates(engine::Engine& engine, engine::Material& material, int count) {
  for (int i = 0; i < count; ++i) {
    engine::GameObject& o = engine.scene().CreateObject("Crate");
    o.transform().SetLocalPosition({float(i % 40) - 20, 0.4f, 4 + float(i / 40)});
    o.transform().SetLocalScale(engine::Vec3(0.8f));
    o.AddComponent<engine::MeshFilter>()->primitive = engine::PrimitiveType::Box;
    o.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(&material);
  }
}

void BM_WorldHeadless(benchmark::State& state) {
  engine::Engine engine;
  LoadWorld(engine);
  for (auto _ : state) engine.Frame(kFrame);
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WorldHeadless)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The window test's run, replayed as the game replays it: the first 2.5 s of a world, its
// start included, with the player running and turning. Each time the recording ends, the
// world is loaded again (not timed).
void BM_WorldReplayed(benchmark::State& state) {
  const engine::InputRecording recording =
      engine::InputRecording::Load(LR_SOURCE_DIR "/tests/app/window_input.jsonl");
  std::unique_ptr<engine::Engine> engine;
  size_t next = recording.frames.size();
  for (auto _ : state) {
    if (next == recording.frames.size()) {
      state.PauseTiming();
      engine.reset();  // the newest engine is the current one: the old goes first
      engine = std::make_unique<engine::Engine>();
      LoadWorld(*engine);
      engine->random().Seed(recording.seed);
      next = 0;
      state.ResumeTiming();
    }
    const engine::InputFrame& frame = recording.frames[next++];
    engine::InputRecording::Apply(*engine, frame, true);
    engine->Frame(frame.deltaTime);
  }
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WorldReplayed)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_WorldRendered(benchmark::State& state) {
  engine::Engine engine;
  auto window = engine::OpenWindow(state, engine);
  if (!window) return;
  LoadWorld(engine);
  state.counters["uiDrawCalls"] = engine::DrawFrames(state, engine, *window, kFrame).uiDrawCalls;
}
BENCHMARK(BM_WorldRendered)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WorldWithInstances(benchmark::State& state) {
  engine::Engine engine;
  auto window = engine::OpenWindow(state, engine);
  if (!window) return;
  LoadWorld(engine);
  engine::Material crate;
  crate.color = {0.7f, 0.5f, 0.3f, 1};
  AddCrates(engine, crate, int(state.range(0)));
  state.counters["instances"] = engine::DrawFrames(state, engine, *window, kFrame).instances;
}
BENCHMARK(BM_WorldWithInstances)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// For the leak checker of sanitized builds: libdbus keeps SDL's session bus connection.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

BENCHMARK_MAIN();
