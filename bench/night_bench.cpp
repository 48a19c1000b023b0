// A minute of night on the demo world with every spawner at its night limit, the player
// present and walking a square through the town (the fight is not in the game yet: the zombies
// chase and strike, nobody strikes back). Measured against the bare work of the same number
// of zombies: a DetourCrowd chase and their Bullet bodies, with nothing of the engine around.
//   build/release/bench/bench_night_bench

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "BulletBodies.h"
#include "DetourCrowdChase.h"
#include "WorldCrowd.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "game/core/GameManager.h"
#include "game/enemies/DynamicSpawner.h"
#include "game/enemies/Spawner.h"
#include "game/enemies/Zombie.h"
#include "game/player/Player.h"
#include "game/world/SkyCycle.h"

namespace {

using namespace engine;

constexpr float kFrame = 1 / 60.f;
constexpr int kMinute = 60 * 60;

// The player walks a square of 24 m around the town's middle at 3 m/s.
Vec3 Walk(int frame) {
  const float s = std::fmod(frame * kFrame * 3, 96.0f);
  if (s < 24) return {-12 + s, 0.03f, 0};
  if (s < 48) return {12, 0.03f, s - 24};
  if (s < 72) return {12 - (s - 48), 0.03f, 24 - 12};
  return {-12, 0.03f, 12 - (s - 72)};
}

std::vector<Zombie*> Living(Engine& engine) {
  std::vector<Zombie*> out;
  for (Zombie* z : engine.scene().FindObjectsOfType<Zombie>())
    if (z->isActiveAndEnabled() && z->health > 0) out.push_back(z);
  return out;
}

// The world at midnight, its clock slowed so that the night outlasts the run, each fixed
// spawner visited by the player until it keeps its night limit.
void LoadFullNight(Engine& engine) {
  engine.assetsDirectory = LR_SOURCE_DIR "/assets";
  engine.saveDirectory = "";
  engine.random().Seed(7);
  LoadScene(engine, "scenes/world.json");
  SkyCycle& sky = *engine.scene().FindObjectOfType<SkyCycle>();
  sky.startTime = 12;  // the darkest hour
  sky.secondsPerMinute = 0.625f;
  Transform& player = GameManager::instance->player->transform();
  for (Spawner* s : engine.scene().FindObjectsOfType<Spawner>()) {
    const Vec3 near = s->transform().position() + Vec3(0, 0.03f, -12);
    for (int i = 0; i < 30 * 60 && s->transform().childCount() < s->maxNightCount; ++i) {
      player.SetPosition(near);
      engine.Frame(kFrame);
    }
  }
}

void BM_AMinuteOfNightAtTheLimits(benchmark::State& state) {
  Engine engine;
  LoadFullNight(engine);
  Transform& player = GameManager::instance->player->transform();
  int frame = 0;
  for (auto _ : state) {
    player.SetPosition(Walk(frame++));
    engine.Frame(kFrame);
  }
  int kept = 0, limit = 0;
  for (Spawner* s : engine.scene().FindObjectsOfType<Spawner>()) {
    kept += s->transform().childCount();
    limit += s->maxNightCount;
  }
  for (DynamicSpawner* s : engine.scene().FindObjectsOfType<DynamicSpawner>()) {
    kept += int(s->zombies.size());
    limit += s->maxNightCount;
  }
  state.counters["zombies"] = double(Living(engine).size());
  state.counters["spawned"] = kept;
  state.counters["limits"] = limit;
  state.counters["night"] = GameManager::instance->isNight ? 1 : 0;
}
BENCHMARK(BM_AMinuteOfNightAtTheLimits)->Iterations(kMinute)->Unit(benchmark::kMicrosecond);

// The same zombies, where the night run had them, on DetourCrowd and Bullet alone.
void BM_SameZombiesOnBareDetourCrowdAndBullet(benchmark::State& state) {
  Engine engine;
  LoadFullNight(engine);
  std::vector<Vec3> starts;
  for (Zombie* z : Living(engine)) starts.push_back(z->transform().position());
  NavMeshData data;
  std::string error;
  if (!bench::BuildWorldNavMesh(engine, data, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  bench::DetourCrowdChase chase(data, starts, bench::CommonZombieAgent(engine));
  bench::BulletBodies bodies(starts, 0.3f, 1.8f, 60);
  int frame = 0;
  for (auto _ : state) {
    chase.Step(Walk(frame++), kFrame);
    bodies.Step(chase.velocities(), kFrame);
  }
  state.counters["zombies"] = double(starts.size());
}
BENCHMARK(BM_SameZombiesOnBareDetourCrowdAndBullet)
    ->Iterations(kMinute)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
