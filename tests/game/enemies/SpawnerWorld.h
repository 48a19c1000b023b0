#pragma once
// A yard for spawner tests: the hub, a player with a body that rays can see, a 30 x 30 m floor
// (top at y = 0) with a wall 2 m high, 2 m wide and 8 m deep across the middle (x in [-1, 1],
// z in [-4, 4]), and whatever objects a test adds. The night flag is the test's to set.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalEventManager.h"
#include "game/player/Player.h"
#include "support/Stepping.h"

namespace spawnertest {

using namespace engine;

class SpawnerWorld : public ::testing::Test {
 protected:
  // `objects` are scene objects as JSON, placed beside the yard; `playerChildren` go below
  // the player. A yard loaded before goes first.
  void Load(const std::string& objects, const std::string& playerChildren = "") {
    engine.ResetScene();
    GlobalEventManager::OnEnemyKilled.RemoveAllListeners();
    engine.assetsDirectory = std::string(LR_SOURCE_DIR) + "/assets";
    LoadSceneJson(engine,
                  Json::parse(R"({"objects": [
        {"name": "Hub", "components": [{"type": "GameManager", "player": "Player"}]},
        {"name": "Player", "tag": "Player", "position": [0, 0, -10],
         "components": [{"type": "Player", "maxHealth": 100},
                        {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3,
                         "height": 1.8}],
         "children": [)" + playerChildren +
                              R"(]},
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [30, 1, 30]}]},
        {"name": "Wall", "position": [0, 1, 0],
         "components": [{"type": "BoxCollider", "size": [2, 2, 8]}]})" +
                              (objects.empty() ? "" : "," + objects) + "]}"),
                  "yard.json");
    player = GameManager::instance->player.Get();
    kills = 0;
    GlobalEventManager::OnEnemyKilled.AddListener([this](auto) { ++kills; });
  }
  void TearDown() override { GlobalEventManager::OnEnemyKilled.RemoveAllListeners(); }

  void SetNight(bool night) { GameManager::instance->isNight = night; }
  void PlayerAt(const Vec3& p) { player->transform().SetPosition(p); }
  void Frame() { support::StepFrames(engine, 1); }
  void Run(double seconds) { support::StepSeconds(engine, seconds); }
  // The scene's root objects named `name`, not yet destroyed.
  std::vector<GameObject*> Roots(const std::string& name) {
    std::vector<GameObject*> found;
    for (GameObject* root : engine.scene().roots())
      if (root->name == name && !root->isDestroyed()) found.push_back(root);
    return found;
  }

  Engine engine;
  Player* player = nullptr;
  int kills = 0;
};

}  // namespace spawnertest
