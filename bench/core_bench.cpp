// Per-frame cost of the engine core: many components, routines and tweens in one frame.

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

constexpr float kFrame = 1 / 60.f;

struct Spinner : Component {
  float angle = 0;
  void Update() override { angle += Time::deltaTime(); }
};

void BM_FrameWithUpdates(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < state.range(0); ++i)
    engine.scene().CreateObject("Spinner").AddComponent<Spinner>();
  engine.Frame(kFrame);
  for (auto _ : state) engine.Frame(kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Objects as a town has them: of the seven components each carries, one has a per-frame call.
struct Still : Component {};
LR_COMPONENT(Still) {}
struct Ticking : Component {
  float angle = 0;
  void Update() override { angle += Time::deltaTime(); }
};
LR_COMPONENT(Ticking) {}

void BM_FrameWithOneUpdateInSeven(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& o = engine.scene().CreateObject("Zombie");
    for (int k = 0; k < 5; ++k) o.AddComponent<Still>();
    o.AddComponent<Ticking>();
  }
  engine.Frame(kFrame);
  for (auto _ : state) engine.Frame(kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithOneUpdateInSeven)->Arg(1000)->Unit(benchmark::kMicrosecond);

Routine WaitForever() {
  for (;;) co_await NextFrame();
}

void BM_FrameWithRoutines(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < state.range(0); ++i) Routines::Start(WaitForever());
  engine.Frame(kFrame);
  for (auto _ : state) engine.Frame(kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTweens(benchmark::State& state) {
  Engine engine;
  std::vector<Transform*> targets;
  for (int i = 0; i < state.range(0); ++i)
    targets.push_back(&engine.scene().CreateObject("Notice").transform());
  // Long enough never to finish while measured.
  for (Transform* t : targets) Tween::Scale(*t, Vec3(2), 1e6f).SetEase(Ease::OutBack);
  engine.Frame(kFrame);
  for (auto _ : state) engine.Frame(kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Tearing a scene down: objects side by side (arg 1 = 0) or under one parent (arg 1 = 1).
void BM_UnloadScene(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Engine engine;
    Transform* parent =
        state.range(1) ? &engine.scene().CreateObject("Crowd").transform() : nullptr;
    for (int i = 0; i < state.range(0); ++i)
      engine.scene().CreateObject("Zombie", parent).AddComponent<Spinner>();
    state.ResumeTiming();
    engine.scene().Unload();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UnloadScene)->ArgsProduct({{10000, 40000}, {0, 1}})->Unit(benchmark::kMillisecond);

// An empty frame: what the numbers above include regardless of their load.
void BM_EmptyFrame(benchmark::State& state) {
  Engine engine;
  for (auto _ : state) engine.Frame(kFrame);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
