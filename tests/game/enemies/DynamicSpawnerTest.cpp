// The dynamic spawner: it follows the player at its authored offset and drops zombies one
// metre from its point towards the player, where that point sees the player, stands above
// ground and has room above; the oldest go at daybreak, and the dead leave its list.

#include <cmath>
#include <set>
#include <string>

#include "SpawnerWorld.h"
#include "engine/core/Random.h"
#include "game/enemies/DynamicSpawner.h"
#include "game/enemies/Zombie.h"

namespace spawnertest {
namespace {

class DynamicSpawnerTest : public SpawnerWorld {
 protected:
  // A spawner authored below the player at `offset`, and the yard's extra `objects`.
  DynamicSpawner& Place(const std::string& offset, int day = 1, int night = 3, float period = 1,
                        const std::string& objects = "") {
    Load(objects, R"({"name": "Drop", "position": )" + offset + R"(,
         "components": [{"type": "DynamicSpawner", "prefabs": [{"template": "zombie_common"}],
                         "spawnPeriod": )" +
                      std::to_string(period) + R"(, "maxDayCount": )" + std::to_string(day) +
                      R"(, "maxNightCount": )" + std::to_string(night) + "}]}");
    return *engine.scene().FindObjectOfType<DynamicSpawner>();
  }
  // Night drops until the list holds `count`. Each zombie stands in the sight line of the
  // next, so the player steps aside between drops.
  void FillUp(DynamicSpawner& spawner, size_t count) {
    SetNight(true);
    for (int i = 0; i < 120 && spawner.zombies.size() < count; ++i) {
      PlayerAt({-12 + 0.8f * float(i % 30), 0, -10});
      Frame();
    }
    ASSERT_EQ(spawner.zombies.size(), count);
  }
};

TEST_F(DynamicSpawnerTest, FollowsThePlayerAtItsOffsetInWorldAxes) {
  DynamicSpawner& spawner = Place("[6, 0.5, 2]");
  Frame();
  EXPECT_EQ(spawner.offset, Vec3(6, 0.5f, 2));
  EXPECT_EQ(spawner.transform().parent(), nullptr);
  EXPECT_FLOAT_EQ(spawner.defaultPeriod, 1);

  player->transform().SetEulerAngles({0, 90, 0});  // turning the player turns no offset
  PlayerAt({-5, 0, 5});
  Frame();
  EXPECT_EQ(spawner.transform().position(), Vec3(1, 0.5f, 7));
}

TEST_F(DynamicSpawnerTest, DropsAZombieOneMetreTowardsThePlayerAndLists) {
  DynamicSpawner& spawner = Place("[8, 0.5, 0]");
  PlayerAt({4, 0, -10});
  Frame();
  ASSERT_EQ(spawner.zombies.size(), 1u);
  const Ref<GameObject>& zombie = spawner.zombies[0];
  EXPECT_EQ(zombie->transform().parent(), nullptr);
  // From (12, 0.5, -10) towards the player's feet at (4, 0, -10); its agent then stands it
  // on the ground.
  const Vec3 at = zombie->transform().position();
  EXPECT_NEAR(at.x, 12 - 8 / std::sqrt(64.25f), 0.01f);
  EXPECT_NEAR(at.z, -10, 0.01f);
  EXPECT_FLOAT_EQ(spawner.toSpawn, 1);
}

TEST_F(DynamicSpawnerTest, SpawnsOnlyWhereItsPointSeesThePlayer) {
  // From (0, 0, -10) the point lies behind the wall, at (0, 0.5, 6).
  DynamicSpawner& spawner = Place("[0, 0.5, 16]");
  Run(1);
  EXPECT_TRUE(spawner.zombies.empty());
  EXPECT_LE(spawner.toSpawn, 0) << "it keeps trying";
  PlayerAt({6, 0, -10});
  Run(0.1);  // the player's body follows at the next physics step
  EXPECT_EQ(spawner.zombies.size(), 1u);
}

TEST_F(DynamicSpawnerTest, SpawnsOnlyAtMostAMetreAboveGround) {
  struct Case {
    const char* offset;
    bool spawns;
  } cases[] = {{"[8, 0.5, 0]", true},
               {"[8, 0.95, 0]", true},
               {"[8, 1.1, 0]", false},    // a drop deeper than its ground ray
               {"[14, 0.5, 0]", false}};  // beyond the yard's edge at x = 15
  for (const Case& c : cases) {
    DynamicSpawner& spawner = Place(c.offset);
    PlayerAt({6, 0, -10});
    Run(0.5);
    EXPECT_EQ(spawner.zombies.size(), c.spawns ? 1u : 0u) << c.offset;
  }
}

TEST_F(DynamicSpawnerTest, SpawnsOnlyWithRoomAboveOnTheIgnoreRaycastLayer) {
  // A slab 3 m above the place of the drop, on layer 2 or on the default layer.
  struct Case {
    int layer;
    bool spawns;
  } cases[] = {{2, false}, {0, true}};
  for (const Case& c : cases) {
    DynamicSpawner& spawner = Place("[8, 0.5, 0]", 1, 3, 1,
                                    R"({"name": "Balcony", "layer": )" + std::to_string(c.layer) +
                                        R"(, "position": [7, 3.5, -10],
                  "components": [{"type": "BoxCollider", "isTrigger": true,
                                  "size": [2, 0.2, 2]}]})");
    Run(0.5);
    EXPECT_EQ(spawner.zombies.size(), c.spawns ? 1u : 0u) << "layer " << c.layer;
  }
}

TEST_F(DynamicSpawnerTest, CountsDownThreeTimesSlowerByDay) {
  for (bool night : {false, true}) {
    DynamicSpawner& spawner = Place("[8, 0.5, 0]", 5, 5, 10);
    SetNight(night);
    Frame();
    ASSERT_EQ(spawner.zombies.size(), 1u);
    const float start = spawner.toSpawn;
    Run(3);
    EXPECT_NEAR(start - spawner.toSpawn, night ? 3 : 1, 1e-3f) << (night ? "night" : "day");
  }
}

TEST_F(DynamicSpawnerTest, ThePeriodVariesWithin0_6To1_4OfTheAuthoredOne) {
  DynamicSpawner& spawner = Place("[8, 0.5, 0]", 1, 1, 0.05f);
  SetNight(true);
  std::set<float> periods;
  for (int i = 0; i < 600; ++i) {
    Frame();
    // Killed at once elsewhere, so that the next may come.
    for (auto& z : spawner.zombies)
      if (z) Destroy(*z);
    periods.insert(spawner.spawnPeriod);
    ASSERT_GE(spawner.spawnPeriod, 0.6f * 0.05f - 1e-6f);
    ASSERT_LE(spawner.spawnPeriod, 1.4f * 0.05f + 1e-6f);
    ASSERT_LE(spawner.zombies.size(), 1u) << "the dead leave the list";
  }
  EXPECT_GT(periods.size(), 20u) << "it varies";
  EXPECT_TRUE(periods.count(0.05f)) << "and falls back to the authored period at the bounds";
}

TEST_F(DynamicSpawnerTest, AtDaybreakTheOldestShrinkAwayOneAFrame) {
  DynamicSpawner& spawner = Place("[8, 0.5, 0]", 1, 3, 0.05f);
  FillUp(spawner, 3);
  const std::vector<Ref<GameObject>> spawned = spawner.zombies;

  SetNight(false);
  Frame();
  EXPECT_EQ(spawner.zombies.size(), 2u);
  EXPECT_EQ(spawner.zombies[0], spawned[1]) << "the oldest went first";
  Frame();
  ASSERT_EQ(spawner.zombies.size(), 1u);
  EXPECT_EQ(spawner.zombies[0], spawned[2]);
  Run(0.25);
  EXPECT_LT(spawned[0]->transform().localScale().x, 0.6f);
  EXPECT_FLOAT_EQ(spawned[2]->transform().localScale().x, 1);
  Run(0.3);
  EXPECT_FALSE(spawned[0]);
  EXPECT_FALSE(spawned[1]);
  EXPECT_TRUE(spawned[2]);
  EXPECT_EQ(kills, 0);
  EXPECT_EQ(player->xp, 0);
}

TEST_F(DynamicSpawnerTest, ZombiesKilledElsewhereLeaveTheListAndNoLivingOneIsRetired) {
  DynamicSpawner& spawner = Place("[8, 0.5, 0]", 1, 3, 0.05f);
  FillUp(spawner, 3);
  const Ref<GameObject> survivor = spawner.zombies[2];
  Destroy(*spawner.zombies[0]);
  Destroy(*spawner.zombies[1]);

  SetNight(false);  // one may live by day, and one does
  Run(1);
  ASSERT_EQ(spawner.zombies.size(), 1u);
  EXPECT_EQ(spawner.zombies[0], survivor);
  ASSERT_TRUE(survivor);
  EXPECT_FLOAT_EQ(survivor->transform().localScale().x, 1) << "not shrinking";
}

// Spawning goes on past the limit and the oldest makes way; a zombie just killed is on its
// way out by itself and must keep its body, its loot and the experience it pays.
TEST_F(DynamicSpawnerTest, AKilledZombieFallsOutOfTheListAndStillPays) {
  DynamicSpawner& spawner = Place("[8, 0.5, 0]", 2, 2, 0.05f);
  FillUp(spawner, 2);
  const Ref<GameObject> killed = spawner.zombies[0];
  killed->GetComponent<Zombie>()->GetDamage(1000);
  Frame();
  EXPECT_EQ(spawner.zombies.size(), 1u) << "the fallen no longer counts";
  // A second of drops, each past the limit: the living make way, not the fallen.
  const Ref<GameObject> oldest = spawner.zombies[0];
  for (int i = 0; i < 60; ++i) {
    PlayerAt({-12 + 0.8f * float(i % 30), 0, -10});
    Frame();
  }
  EXPECT_FALSE(oldest) << "retired";
  ASSERT_TRUE(killed);
  EXPECT_FLOAT_EQ(killed->transform().localScale().x, 1) << "not shrinking";
  Run(3.7);
  EXPECT_FALSE(killed);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(player->xp, 1) << "the common zombie's experience";
}

}  // namespace
}  // namespace spawnertest
