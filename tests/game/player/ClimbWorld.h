#pragma once
// The movement world with free climbing fitted: the player carries FreeClimb and a climb
// trigger, the HUD has the too-high notice and the climb button, and tests raise walls in front of
// the character, which starts facing +Z.

#include <string>
#include <vector>

#include "MovementWorld.h"
#include "engine/core/Log.h"
#include "game/player/FreeClimb.h"
#include "game/player/PlayerUpgrades.h"
#include "game/player/Wall.h"

namespace movement {

class ClimbTest : public MovementTest {
 protected:
  static engine::Json ClimbWorld() {
    engine::Json world = engine::Json::parse(kWorld);
    for (engine::Json& o : world["objects"]) {
      if (o["name"] == "Player") {
        o["components"].push_back({{"type", "FreeClimb"}});
        for (engine::Json& c : o["components"]) {
          if (c["type"] == "PlayerController") c["climbing"] = "Player";
          if (c["type"] == "Player") c["tooHigh"] = "Canvas/Too High";
        }
        // From just under the feet to above the head, half a unit around; out of the rays' way.
        o["children"].push_back(engine::Json::parse(R"({
          "name": "Climb Collider", "layer": 2, "position": [0, 0.9, 0],
          "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1]},
            {"type": "ClimbCollider", "climbing": "Player"}
          ]})"));
      }
      if (o["name"] == "Hub") o["components"][0]["climbButton"] = "Canvas/Climb Button";
      if (o["name"] == "Canvas") {
        o["children"].push_back(engine::Json::parse(R"({
          "name": "Too High", "active": false,
          "components": [{"type": "RectTransform", "sizeDelta": [400, 80]}]})"));
        o["children"].push_back(engine::Json::parse(R"({
          "name": "Climb Button",
          "components": [{"type": "RectTransform", "sizeDelta": [120, 120]}, {"type": "Image"},
                         {"type": "Button"}]})"));
      }
    }
    return world;
  }

  // A climbable box tagged "Wall"; its face toward the player at z = `face`.
  static void AddWall(engine::Json& world, const std::string& name, const std::string& level,
                      float face, float height, const std::vector<std::string>& limiters = {}) {
    world["objects"].push_back(
        {{"name", name},
         {"tag", "Wall"},
         {"position", {0, height / 2, face + 4}},
         {"components",
          {{{"type", "BoxCollider"}, {"size", {8, height, 8}}},
           {{"type", "Wall"}, {"wallLevel", level}, {"wallLimiters", limiters}}}}});
  }
  // A flat roof on a wall added by AddWall, flush with its face.
  static void AddRoof(engine::Json& world, float face, float height) {
    AddBox(world, "Roof", "Ground Building", {0, height + 0.1f, face + 4}, {8, 0.2f, 8});
  }

  FreeClimb* climb() { return player->climbing.Get(); }
  void Unlock(PlayerUpgrades::UpgradeType upgrade) {
    player->player->upgrades->unlockedUpgrades[upgrade] = true;
  }
  bool TooHighShows() { return Find("Canvas/Too High").activeSelf(); }
  // The debug log has exactly this line.
  bool Logged(const std::string& line) {
    for (const std::string& l : engine.log().lines())
      if (l == line) return true;
    return false;
  }
};

}  // namespace movement
