// Target detection among 10, 100 and 1,000 zombies of the shipped templates, one of them in
// the machete's reach and the rest 20 to 90 m away: one controller step (touch, detection,
// movement) with the pose-change hold cleared, so that the search runs every time. Zombies out
// of reach must cost nothing: the three figures should stay flat.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Physics.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"

namespace {

using namespace engine;

// The parts refer to one another by path, so renaming an object means changing every path that
// goes through it. The capsule's lower end is at 0.87 - 0.9 = -0.03, and the player's height of
// 0.03 sets it exactly on the floor's top at y = 0. The floor reaches 100 m each way, beyond the
// farthest zombie at 90 m. The blade's Mask of 64 is 1 << 6, layer 6 alone.
const char* kScene = R"({
  "objects": [
    {"name": "Hub", "components": [{"type": "GameManager", "player": "Player",
                                    "weaponManager": "Player/Weapons"}]},
    {"name": "Floor", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
    {"name": "Player", "tag": "Player", "layer": 3, "position": [0, 0.03, 0],
     "components": [
       {"type": "Rigidbody", "constraints": "FreezeRotation"},
       {"type": "CapsuleCollider", "center": [0, 0.87, 0], "radius": 0.3, "height": 1.8},
       {"type": "Player", "weapon": "Player/Weapons/Machete", "controller": "Player"},
       {"type": "PlayerController", "player": "Player", "graphics": "Player/graphics",
        "forwardObject": "Player/graphics/Forward", "backFix": "Player/graphics",
        "visionDistance": 12, "moveSpeed": 5}],
     "children": [
       {"name": "graphics", "components": [{"type": "Animator", "controller": "anim/player.json"},
                                           {"type": "MultiAimConstraint"}],
        "children": [{"name": "Forward", "position": [0, 1.2, 3]},
                     {"name": "Blade", "active": false, "position": [0, 1, 0.5],
                      "components": [{"type": "MeleeWeapon", "Mask": 64, "hitDistance": 1.4}]}]},
       {"name": "Weapons",
        "components": [{"type": "WeaponManager", "weapons": ["Player/Weapons/Machete"]}],
        "children": [{"name": "Machete", "components": [
          {"type": "Weapon", "prefab": "Player/graphics/Blade", "isMelee": true,
           "controller": "anim/player_machete.json"}]}]}]}
  ]})";

void TargetDetection(benchmark::State& state) {
  Engine engine;
  engine.assetsDirectory = std::string(LR_SOURCE_DIR) + "/assets";
  LoadSceneJson(engine, Json::parse(kScene), "bench.json");
  GameObject& zombie = engine.System<AssetDatabase>().LoadTemplate("zombie_common");
  // This one stands 2 m along Z, the direction in which the Forward object lies from the player.
  engine.scene().Instantiate(zombie, Vec3(0, 0, 2), Identity());
  RandomSource random(77);
  // Counting from 1 allows for the zombie already placed, so an argument of 10 adds 9. The seed is
  // fixed, so those 9 stand in the same places in the larger runs too.
  for (int i = 1; i < state.range(0); ++i) {
    const float angle = random.Range(0.0f, 360.0f) * kDeg2Rad;
    const float distance = random.Range(20.0f, 90.0f);
    engine.scene().Instantiate(
        zombie, Vec3(distance * std::cos(angle), 0, distance * std::sin(angle)), Identity());
  }
  engine.Frame(1 / 60.f);  // first-frame calls; loading draws the weapon
  // The timed loop runs no frame and no physics step, so the colliders have to match their
  // transforms before it starts.
  Physics::SyncTransforms();
  PlayerController& controller = *GameManager::instance->player->controller;

  for (auto _ : state) {
    controller.toTargetChange = 0;
    // Clearing the target makes each pass find it anew, and lets the check after the loop speak
    // for the last pass rather than an earlier one.
    controller.target = nullptr;
    controller.Update();
    benchmark::DoNotOptimize(controller.target.Get());
  }
  // A search that finds nothing could look fast, so such a run is reported as an error instead of
  // a time.
  if (!controller.target) state.SkipWithError("the zombie in reach was not found");
}
BENCHMARK(TargetDetection)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
