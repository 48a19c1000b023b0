// The zombies of the shipped world: on the navigation mesh, wandering near where they stand,
// and hunting the player who comes close.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/core/GameManager.h"
#include "game/enemies/DefaultZombie.h"
#include "game/enemies/Zombie.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "support/Stepping.h"

namespace {

using namespace engine;

TEST(WorldZombies, WanderOnTheMeshAndHuntThePlayerWhoComesClose) {
  Engine engine;
  engine.assetsDirectory = std::string(LR_SOURCE_DIR) + "/assets";
  LoadScene(engine, "scenes/world.json");
  std::vector<DefaultZombie*> zombies = engine.scene().FindObjectsOfType<DefaultZombie>();
  ASSERT_GE(zombies.size(), 3u);
  ASSERT_TRUE(GameManager::instance->damageIndicator);

  support::StepSeconds(engine, 4);
  for (DefaultZombie* z : zombies) {
    const std::string name = z->gameObject().name;
    ASSERT_TRUE(z->nav) << name;
    EXPECT_TRUE(z->nav->isOnNavMesh()) << name;
    EXPECT_TRUE(z->isWalking) << name;
    const Vec3 at = z->transform().position();
    EXPECT_GT(Distance(at, z->startPosition), 0.2f) << name << " never set out";
    EXPECT_LT(Distance(at, z->startPosition), z->seekRadius + 0.5f) << name;
    EXPECT_NEAR(at.y, 0, 0.05f) << name;
  }

  DefaultZombie& hunter = *zombies[0];
  Player& player = *GameManager::instance->player;
  player.transform().SetPosition(hunter.transform().position() + Vec3(4, 0.03f, 0));
  support::StepFrames(engine, 1);
  EXPECT_TRUE(hunter.isRunning);
  const float before = Distance(hunter.transform().position(), player.transform().position());
  support::StepFrames(engine, 30);
  EXPECT_LT(Distance(hunter.transform().position(), player.transform().position()), before - 1);
}

TEST(WorldZombies, StrikeThePlayerUntilDefeatedWhoThenRespawnsBehindTheFade) {
  Engine engine;
  engine.assetsDirectory = std::string(LR_SOURCE_DIR) + "/assets";
  LoadScene(engine, "scenes/world.json");
  Player& player = *GameManager::instance->player;
  GameObject& fade = *GameManager::instance->transition;
  DefaultZombie& hunter = *engine.scene().FindObjectsOfType<DefaultZombie>()[0];
  support::StepFrames(engine, 1);
  player.transform().SetPosition(hunter.transform().position() + Vec3(1, 0.03f, 0));
  // Put away, the weapon does not fight back.
  player.controller->ActivateWeapon();
  ASSERT_FALSE(player.controller->weaponReady);

  support::StepUntil(
      engine, [&] { return player.isDefeated; }, 60);
  ASSERT_TRUE(player.isDefeated) << "a minute beside a zombie and still standing";
  EXPECT_EQ(player.health, 0);

  bool faded = false;
  for (int i = 0; i < 5 * 60; ++i) {
    support::StepFrames(engine, 1);
    faded = faded || fade.activeSelf();
  }
  EXPECT_TRUE(faded) << "the respawn happens behind the fade";
  EXPECT_FALSE(player.isDefeated);
  EXPECT_EQ(player.health, player.maxHealth);
  EXPECT_LT(Distance(player.transform().position(), player.respawnLocation), 0.5f);
}

TEST(WorldZombies, ThePlayerStandingBesideAZombieCutsItDownWithTheWeaponDrawnAtStart) {
  Engine engine;
  engine.assetsDirectory = std::string(LR_SOURCE_DIR) + "/assets";
  LoadScene(engine, "scenes/world.json");
  Player& player = *GameManager::instance->player;
  DefaultZombie& hunter = *engine.scene().FindObjectsOfType<DefaultZombie>()[0];
  Ref<Zombie> zombie = hunter.zombie.Get();
  support::StepFrames(engine, 1);
  player.transform().SetPosition(hunter.transform().position() + Vec3(1.5f, 0.03f, 0));
  const int xp = player.xp;
  const int pays = zombie->xpForKill;

  support::StepUntil(
      engine, [&] { return !zombie || zombie->health <= 0; }, 30);
  ASSERT_TRUE(zombie);
  EXPECT_LE(zombie->health, 0) << "half a minute beside a zombie and it still stands";
  EXPECT_FALSE(player.isDefeated);
  support::StepSeconds(engine, 4);
  EXPECT_FALSE(zombie) << "the body is gone";
  EXPECT_GE(player.xp, xp + pays) << "and its experience paid (its neighbour may come too)";
}

}  // namespace
