// Zombies on the demo world: a frame of 100 and of 1,000 zombies chasing the player on the
// world's navigation mesh (behaviour, agents, bodies, animators: the whole frame), against the
// floor of its libraries: the same crowd chase made straight on DetourCrowd with kinematic
// Bullet capsules moved at the fixed step; and the world's load with its navigation mesh built
// fresh, shipped with the game and read from the cache. Both chases time the same frames at
// every size, once the chase has formed. The game's chase also counts how many zombies strike
// the player at once, and how many of those stand inside one another: the fight a player sees;
// and the contact manifolds that Bullet keeps.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "BulletBodies.h"
#include "DetourCrowdChase.h"
#include "NavCacheFolder.h"
#include "WorldCrowd.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameManager.h"
#include "game/enemies/DefaultZombie.h"
#include "game/enemies/DynamicSpawner.h"
#include "game/enemies/Spawner.h"
#include "game/enemies/Zombie.h"
#include "game/player/Player.h"

namespace {

using namespace engine;

constexpr float kFrame = 1 / 60.f;
constexpr int kFormingFrames = 600;  // paths found, the near ones already around the player
constexpr int kTimedFrames = 300;
const std::string kAssets = std::string(LR_SOURCE_DIR) + "/assets";

// Zombies start on rings 15 to 90 m around the player's start, on the navigation mesh: a place
// inside a house is drawn again, so that all of them chase on both sides of the comparison
// (the game keeps a zombie off the mesh out of its crowd, but still simulates and animates it).
std::vector<Vec3> Starts(Engine& engine, int count) {
  NavMesh& nav = engine.System<NavMesh>();
  constexpr float kReach = 2;  // as far as the game looks for the mesh under an agent
  std::vector<Vec3> starts;
  for (int i = 0; i < count; ++i) {
    RandomSource random(4321 + i);
    for (;;) {
      const float angle = random.Range(0.0f, 360.0f) * kDeg2Rad;
      const float distance = random.Range(15.0f, 90.0f);
      const Vec3 at(distance * std::cos(angle), 0, distance * std::sin(angle));
      if (nav.SamplePosition(at, kReach)) {
        starts.push_back(at);
        break;
      }
    }
  }
  return starts;
}

// The player walks a square of 24 m around the middle at 3 m/s.
Vec3 Target(int frame) {
  const float s = std::fmod(frame * kFrame * 3, 96.0f);
  if (s < 24) return {-12 + s, 0.03f, -12};
  if (s < 48) return {12, 0.03f, -12 + (s - 24)};
  if (s < 72) return {12 - (s - 48), 0.03f, 12};
  return {-12, 0.03f, 12 - (s - 72)};
}

void LoadWorld(Engine& engine) {
  engine.assetsDirectory = kAssets;
  LoadScene(engine, "scenes/world.json");
}

// The zombies striking the player in one frame: in their attack and near enough for the blow
// to land (a blow reaches 1.3 m), and the pairs of them closer than their bodies are wide.
struct Strikers {
  int count = 0;
  int overlapping = 0;
};
Strikers CountStrikers(const std::vector<Ref<DefaultZombie>>& zombies, const Vec3& player,
                       float bodyWidth) {
  std::vector<Vec3> at;
  for (const Ref<DefaultZombie>& z : zombies)
    if (z && z->isAttacking && Distance(z->transform().position(), player) < 1.3f)
      at.push_back(z->transform().position());
  Strikers s{int(at.size()), 0};
  for (size_t i = 0; i < at.size(); ++i)
    for (size_t j = i + 1; j < at.size(); ++j)
      if (glm::length(Vec2(at[i].x - at[j].x, at[i].z - at[j].z)) < bodyWidth) ++s.overlapping;
  return s;
}

void BM_ZombiesChaseThePlayer(benchmark::State& state) {
  const int count = int(state.range(0));
  Engine engine;
  engine.System<NavMesh>().cacheDirectory = bench::NavCacheFolder("chase");
  LoadWorld(engine);
  // The chasers are the benchmark's own, as many as the floor's all through: the town's own
  // zombies and spawners are put away, and the player's blows kill none (they killed 70 of
  // 1,000 by the last timed frame).
  for (Zombie* z : engine.scene().FindObjectsOfType<Zombie>()) z->gameObject().SetActive(false);
  for (Spawner* s : engine.scene().FindObjectsOfType<Spawner>()) s->SetEnabled(false);
  for (DynamicSpawner* s : engine.scene().FindObjectsOfType<DynamicSpawner>()) s->SetEnabled(false);
  engine.Frame(kFrame);  // the town as the game has it once started: its trees planted
  GameObject& kind = engine.System<AssetDatabase>().LoadTemplate("zombie_common");
  const float bodyWidth = 2 * kind.GetComponentInChildren<CapsuleCollider>()->radius;
  std::vector<Ref<DefaultZombie>> zombies;
  for (const Vec3& at : Starts(engine, count)) {
    GameObject& z = engine.scene().Instantiate(kind, at, Identity());
    auto* behaviour = z.GetComponent<DefaultZombie>();
    behaviour->seekVisionRadius = 500;  // every one of them is on the hunt
    behaviour->pursueVisionRadius = 500;
    z.GetComponent<Zombie>()->health = 1e9f;  // struck, never killed
    zombies.emplace_back(behaviour);
  }
  Transform& player = GameManager::instance->player->transform();
  int frame = 0;
  auto step = [&] {
    player.SetPosition(Target(frame++));
    engine.Frame(kFrame);
  };
  for (int i = 0; i < kFormingFrames; ++i) step();
  btDispatcher& contacts = *engine.System<PhysicsWorld>().bulletWorld().getDispatcher();
  double strikers = 0, overlapping = 0, manifolds = 0;
  int most = 0;
  for (auto _ : state) {
    step();
    state.PauseTiming();
    manifolds += contacts.getNumManifolds();
    const Strikers now = CountStrikers(zombies, player.position(), bodyWidth);
    strikers += now.count;
    overlapping += now.overlapping;
    most = std::max(most, now.count);
    state.ResumeTiming();
  }
  state.counters["onMesh"] = engine.System<NavMesh>().agentCount();
  state.counters["strikersMean"] = strikers / double(state.iterations());
  state.counters["strikersMost"] = most;
  state.counters["strikersOverlapping"] = overlapping / double(state.iterations());
  state.counters["manifolds"] = manifolds / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ZombiesChaseThePlayer)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMicrosecond);

void BM_SameChaseStraightOnDetourCrowd(benchmark::State& state) {
  const int count = int(state.range(0));
  Engine engine;
  LoadWorld(engine);
  engine.Frame(kFrame);  // its trees planted, which the mesh goes around
  NavMeshData data;
  std::string error;
  if (!bench::BuildWorldNavMesh(engine, data, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::vector<Vec3> starts = Starts(engine, count);
  const bench::CrowdAgentSize size = bench::CommonZombieAgent(engine);
  bench::DetourCrowdChase chase(data, starts, size);
  bench::BulletBodies bodies(chase.positions(), size.radius, size.height, 0,
                             bench::BulletBodies::Motion::Kinematic);
  int frame = 0;
  auto step = [&] {
    chase.Step(Target(frame++), kFrame);
    bodies.Move(chase.positions(), kFrame);
  };
  for (int i = 0; i < kFormingFrames; ++i) step();
  for (auto _ : state) step();
  state.counters["onMesh"] = chase.activeCount();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SameChaseStraightOnDetourCrowd)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMicrosecond);

// The world loaded and its first frame run, which builds or reads the navigation mesh: on a
// new device (built, or shipped with the game) and on a warm one (from the cache).
void LoadAndFirstFrame(benchmark::State& state, NavMeshSource wanted) {
  const bool warm = wanted == NavMeshSource::Cache;
  const std::string folder = bench::NavCacheFolder(warm ? "cached" : "fresh");
  // Where no mesh ships, as in a build before they were baked.
  const std::string nothingShipped = bench::NavCacheFolder("nothing_shipped");
  auto prepare = [&](NavMesh& nav) {
    nav.cacheDirectory = folder;
    if (wanted != NavMeshSource::Baked) nav.bakedDirectory = nothingShipped;
  };
  if (warm) {
    Engine engine;
    prepare(engine.System<NavMesh>());
    LoadWorld(engine);
    engine.Frame(kFrame);
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (!warm) std::filesystem::remove_all(folder);
    {
      Engine engine;
      NavMesh& nav = engine.System<NavMesh>();
      prepare(nav);
      state.ResumeTiming();
      LoadWorld(engine);
      engine.Frame(kFrame);
      state.PauseTiming();
      if (nav.source() != wanted) state.SkipWithError("the mesh did not come from where expected");
    }
    state.ResumeTiming();
  }
}
void BM_LoadWorldBuildingTheMesh(benchmark::State& state) {
  LoadAndFirstFrame(state, NavMeshSource::Built);
}
void BM_LoadWorldWithTheShippedMesh(benchmark::State& state) {
  LoadAndFirstFrame(state, NavMeshSource::Baked);
}
void BM_LoadWorldFromTheMeshCache(benchmark::State& state) {
  LoadAndFirstFrame(state, NavMeshSource::Cache);
}
BENCHMARK(BM_LoadWorldBuildingTheMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWorldWithTheShippedMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWorldFromTheMeshCache)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
