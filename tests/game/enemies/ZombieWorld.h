#pragma once
// A small yard for zombie tests: the hub and the player, a 30 x 30 m floor (top at y = 0) with
// a wall 2 m wide and 8 m deep across the middle (x in [-1, 1], z in [-4, 4]), and zombies
// placed from the shipped templates. The navigation mesh is built from the floor and the wall.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalEventManager.h"
#include "game/core/Pause.h"
#include "game/enemies/DefaultZombie.h"
#include "game/enemies/Zombie.h"
#include "game/player/Player.h"
#include "support/Stepping.h"

namespace zombietest {

using namespace engine;

class ZombieWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.assetsDirectory = std::string(LR_SOURCE_DIR) + "/assets";
    LoadSceneJson(engine, Json::parse(R"({
      "objects": [
        {"name": "Hub", "components": [{"type": "GameManager", "player": "Player",
                                        "damageIndicator": {"template": "damage_number"}}]},
        {"name": "Player", "tag": "Player", "position": [0, 0, -10],
         "components": [{"type": "Player", "maxHealth": 100}]},
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [30, 1, 30]}]},
        {"name": "Wall", "position": [0, 1, 0],
         "components": [{"type": "BoxCollider", "size": [2, 2, 8]}]}
      ]})"),
                  "yard.json");
    player = GameManager::instance->player.Get();
  }
  void TearDown() override {
    Pause::Off();
    GlobalEventManager::OnEnemyKilled.RemoveAllListeners();
  }

  // A zombie of the template's kind, standing still unless it is given speeds.
  DefaultZombie& Place(const Vec3& at, const std::string& kind = "zombie_common") {
    GameObject& source = engine.System<AssetDatabase>().LoadTemplate(kind);
    GameObject& o = engine.scene().Instantiate(source, at, Identity());
    auto* behaviour = o.GetComponent<DefaultZombie>();
    behaviour->walkSpeed = 0;
    behaviour->runSpeed = 0;
    return *behaviour;
  }
  static Zombie& Base(DefaultZombie& z) { return *z.zombie; }
  static Vec3 Position(const Component& c) { return c.transform().position(); }
  void PlayerAt(const Vec3& p) { player->transform().SetPosition(p); }

  double Now() { return engine.clock().time; }
  void Frame() { support::StepFrames(engine, 1); }
  // Counted in frames, so that they also end while the game is paused.
  void Seconds(double seconds) { support::StepSeconds(engine, seconds); }
  template <class F>
  double Until(F done, double limit) {
    return support::StepUntil(engine, done, limit);
  }

  Engine engine;
  Player* player = nullptr;
};

}  // namespace zombietest
