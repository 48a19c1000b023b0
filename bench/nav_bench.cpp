// The navigation layer's cost on a town-sized mesh (a 200 x 200 m floor with a 10 x 10 grid of
// buildings): a frame of 100 and of 1,000 agents chasing a walking target through NavMesh and
// NavMeshAgent, against the same chase made straight on DetourCrowd; and the mesh build, fresh
// and from the cache.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "DetourCrowdChase.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"

namespace {

using namespace engine;

constexpr float kFrame = 1 / 60.f;

NavGeometry Town() {
  NavGeometry g;
  g.AddBox(Mat4(1.0f), {0, -0.5f, 0}, {200, 1, 200});
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) g.AddBox(Mat4(1.0f), {-90 + 20 * i, 3, -90 + 20 * j}, {10, 6, 10});
  return g;
}

// Agents start on the streets (centre lines at x = -80 + 20k), spread along them.
Vec3 Start(int i) {
  RandomSource random(1234 + i);
  return {-80 + 20 * (i % 9), 0, random.Range(-95.0f, 95.0f)};
}

// The target walks a square of streets around the middle at 3 m/s.
Vec3 Target(int frame) {
  const float s = std::fmod(frame * kFrame * 3, 160.0f);
  if (s < 40) return {-20 + s, 0, -20};
  if (s < 80) return {20, 0, -20 + (s - 40)};
  if (s < 120) return {20 - (s - 80), 0, 20};
  return {-20, 0, 20 - (s - 120)};
}

std::string CacheFolder() {
  auto dir = std::filesystem::temp_directory_path() / "lr_nav_bench";
  std::filesystem::create_directories(dir);
  return dir.string();
}

void BM_ChaseThroughNavMeshAgents(benchmark::State& state) {
  const int count = int(state.range(0));
  Engine engine;
  NavMesh& nav = engine.System<NavMesh>();
  nav.cacheDirectory = CacheFolder();
  nav.Build(Town(), "town");
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < count; ++i) {
    GameObject& o = engine.scene().CreateObject("Zombie");
    o.transform().SetPosition(Start(i));
    agents.push_back(o.AddComponent<NavMeshAgent>());
  }
  int frame = 0;
  auto step = [&] {
    const Vec3 target = Target(frame++);
    for (NavMeshAgent* a : agents) a->SetDestination(target);
    engine.Frame(kFrame);
  };
  for (int i = 0; i < 120; ++i) step();  // paths found, crowd moving
  for (auto _ : state) step();
  state.counters["onMesh"] = nav.agentCount();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ChaseThroughNavMeshAgents)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ChaseStraightOnDetourCrowd(benchmark::State& state) {
  const int count = int(state.range(0));
  NavMeshData data;
  std::string error;
  if (!NavMeshBuilder::Build(Town(), NavMeshSettings{}, data, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<Vec3> starts;
  for (int i = 0; i < count; ++i) starts.push_back(Start(i));
  bench::DetourCrowdChase chase(data, starts);
  int frame = 0;
  for (int i = 0; i < 120; ++i) chase.Step(Target(frame++), kFrame);
  for (auto _ : state) chase.Step(Target(frame++), kFrame);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ChaseStraightOnDetourCrowd)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_BuildTownFresh(benchmark::State& state) {
  const NavGeometry town = Town();
  const std::string folder = CacheFolder() + "/fresh";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    Engine engine;
    NavMesh& nav = engine.System<NavMesh>();
    nav.cacheDirectory = folder;
    state.ResumeTiming();
    nav.Build(town, "town");
    benchmark::DoNotOptimize(nav.polygonCount());
  }
}
BENCHMARK(BM_BuildTownFresh)->Unit(benchmark::kMillisecond);

void BM_BuildTownFromCache(benchmark::State& state) {
  const NavGeometry town = Town();
  const std::string folder = CacheFolder() + "/cached";
  {
    Engine engine;
    engine.System<NavMesh>().cacheDirectory = folder;
    engine.System<NavMesh>().Build(town, "town");
  }
  for (auto _ : state) {
    state.PauseTiming();
    Engine engine;
    NavMesh& nav = engine.System<NavMesh>();
    nav.cacheDirectory = folder;
    state.ResumeTiming();
    nav.Build(town, "town");
    if (nav.source() != NavMeshSource::Cache) state.SkipWithError("the cache was not used");
  }
}
BENCHMARK(BM_BuildTownFromCache)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
