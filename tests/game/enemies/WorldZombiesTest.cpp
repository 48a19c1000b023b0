// The zombies of the shipped world: on the navigation mesh, wandering near where they stand,
// and hunting the player who comes close.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Joystick.h"
#include "game/combat/Grenade.h"
#include "game/core/GameManager.h"
#include "game/enemies/DefaultZombie.h"
#include "game/enemies/Zombie.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "support/Stepping.h"

namespace {

using namespace engine;

// The tests load the whole shipped scene and step it frame by frame, mostly steering events by
// moving the player's transform next to a zombie and reading the state that results. The first
// three leave the zombies' own behaviour running and follow a wander, a lost fight and a won one.
// The last two share a fixture that puts the weapon away and adds a motionless zombie, so that
// only the contact between bodies is tested.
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
    // Wandering is bounded on both sides: more than 0.2 m from the start proves movement, and the
    // half metre beyond `seekRadius` is slack.
    EXPECT_GT(Distance(at, z->startPosition), 0.2f) << name << " never set out";
    EXPECT_LT(Distance(at, z->startPosition), z->seekRadius + 0.5f) << name;
    EXPECT_NEAR(at.y, 0, 0.05f) << name;
  }

  DefaultZombie& hunter = *zombies[0];
  Player& player = *GameManager::instance->player;
  // Four metres away is near enough to be noticed, yet leaves room to measure the approach.
  player.transform().SetPosition(hunter.transform().position() + Vec3(4, 0.03f, 0));
  support::StepFrames(engine, 1);
  EXPECT_TRUE(hunter.isRunning);
  const float before = Distance(hunter.transform().position(), player.transform().position());
  support::StepFrames(engine, 30);
  // Thirty frames are half a second, so closing more than a metre takes over 2 m/s.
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

  // Stepping stops on the frame of the defeat, so the health of 0 is read before the respawn
  // refills it.
  support::StepUntil(
      engine, [&] { return player.isDefeated; }, 60);
  ASSERT_TRUE(player.isDefeated) << "a minute beside a zombie and still standing";
  EXPECT_EQ(player.health, 0);

  // The fade is active for only part of the respawn, so each frame is sampled and the result
  // latched; looking only at the end could miss it.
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
  // The zombie is destroyed during this test, so it is held by a Ref that can be asked whether it
  // still exists.
  Ref<Zombie> zombie = hunter.zombie.Get();
  support::StepFrames(engine, 1);
  player.transform().SetPosition(hunter.transform().position() + Vec3(1.5f, 0.03f, 0));
  const int xp = player.xp;
  // Read before the fight, since the zombie is gone by the time the experience is compared.
  const int pays = zombie->xpForKill;

  // The `!zombie` check comes first so that health is never read from a destroyed zombie.
  support::StepUntil(
      engine, [&] { return !zombie || zombie->health <= 0; }, 30);
  // The body must still exist at the moment of defeat; it disappears during the four seconds
  // stepped below.
  ASSERT_TRUE(zombie);
  EXPECT_LE(zombie->health, 0) << "half a minute beside a zombie and it still stands";
  EXPECT_FALSE(player.isDefeated);
  support::StepSeconds(engine, 4);
  EXPECT_FALSE(zombie) << "the body is gone";
  EXPECT_GE(player.xp, xp + pays) << "and its experience paid (its neighbour may come too)";
}

// The crowd carries the zombies over the ground, but their bodies still meet the survivor and
// what is thrown at them.
class WorldZombieBodies : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.assetsDirectory = std::string(LR_SOURCE_DIR) + "/assets";
    LoadScene(engine, "scenes/world.json");
    player = GameManager::instance->player.Get();
    player->controller->ActivateWeapon();  // put away: the blade would cut the zombie down
    support::StepSeconds(engine, 0.5);     // the survivor settles on the ground
  }
  // A zombie that stands where it is put and does not notice the survivor.
  DefaultZombie& Standing(const Vec3& at) {
    // Zero vision radii keep it from noticing the survivor and zero speeds keep it from wandering.
    // They are set right after instantiation, before another frame is stepped.
    GameObject& kind = engine.System<AssetDatabase>().LoadTemplate("zombie_common");
    auto& z = *engine.scene().Instantiate(kind, at, Identity()).GetComponent<DefaultZombie>();
    z.seekVisionRadius = z.pursueVisionRadius = 0;
    z.walkSpeed = z.runSpeed = 0;
    return z;
  }
  Engine engine;
  Player* player = nullptr;
};

TEST_F(WorldZombieBodies, StopTheSurvivorWhoRunsIntoOne) {
  auto* joystick = engine.scene().FindObjectOfType<Joystick>();
  // The stick is never released, so the survivor keeps pushing against the zombie until the end.
  joystick->SetDirection({0, 1});
  const Vec3 from = player->transform().position();
  support::StepSeconds(engine, 0.3);
  // The running direction is measured from actual movement, not assumed from the stick.
  // Multiplying by (1, 0, 1) drops the height, so settling on the ground does not tilt it.
  const Vec3 way = Normalize(Vec3(1, 0, 1) * (player->transform().position() - from));
  ASSERT_NE(way, Vec3(0.0f)) << "the survivor does not run";
  // Taken anew after the trial run, so the zombie stands 2.5 m ahead of where the survivor is now.
  const Vec3 start = player->transform().position();
  DefaultZombie& z = Standing(Vec3(start.x, 0, start.z) + way * 2.5f);
  support::StepSeconds(engine, 1.5);

  const Vec3 zombieAt = z.transform().position();
  // Both positions are projected onto the running direction, which ignores sideways drift. With
  // the zombie still at 2.5, the survivor must end between 1.0 and 2.1.
  const float zombieAlong = glm::dot(zombieAt - start, way);
  const float playerAlong = glm::dot(player->transform().position() - start, way);
  EXPECT_GT(playerAlong, 1.0f) << "the survivor ran up to it";
  EXPECT_LT(playerAlong, zombieAlong - 0.4f) << "and through it";
}

TEST_F(WorldZombieBodies, CatchAGrenadeThatFallsOnOne) {
  const Vec3 at = player->transform().position() + Vec3(6, 0, 0);
  DefaultZombie& z = Standing(Vec3(at.x, 0, at.z));
  support::StepFrames(engine, 2);
  // If the zombie had been shifted away from the requested place, the later checks would say
  // nothing about this spot.
  ASSERT_NEAR(z.transform().position().x, at.x, 0.3f) << "the zombie is not on the mesh here";
  GameObject& grenade = engine.System<AssetDatabase>().LoadTemplate("grenade");
  // The grenade starts 2.5 m above the zombie's position, straight over it, so it has to meet the
  // body on the way down.
  engine.scene().Instantiate(grenade, z.transform().position() + Vec3(0, 2.5f, 0), Identity());
  const float health = z.zombie->health;

  // The wait ends once no grenade is left, so the explosion is looked up right after the burst.
  support::StepUntil(
      engine, [&] { return engine.scene().FindObjectsOfType<Grenade>().empty(); }, 2);
  const GameObject* burst = engine.scene().Find("Explosion");
  ASSERT_NE(burst, nullptr);
  // The zombie was placed at y = 0, so a burst above 1.2 means the grenade was stopped by the body
  // and not by the ground.
  EXPECT_GT(burst->transform().position().y, 1.2f) << "it fell through the zombie";
  EXPECT_LT(z.zombie->health, health);
}

}  // namespace
