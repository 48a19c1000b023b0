// The fixed spawner: zombies kept as its children while the player is at middle distance,
// faster at night, and the surplus shrinking away at daybreak.

#include <string>

#include "SpawnerWorld.h"
#include "game/enemies/Spawner.h"
#include "game/enemies/Zombie.h"

namespace spawnertest {
namespace {

// Each test loads its own spawner, places the player and steps frames. The tests judge the result
// by the spawner's children and its countdown, toSpawn.
class SpawnerTest : public SpawnerWorld {
 protected:
  // A spawner at (8, 0, 8) keeping common zombies.
  Spawner& Place(int day, int night, float period, float toSpawn = 0) {
    // With toSpawn left at 0 the first zombie is due on the first frame in range; a larger value
    // delays it.
    Load(R"({"name": "Spawner", "position": [8, 0, 8],
             "components": [{"type": "Spawner", "prefabs": [{"template": "zombie_common"}],
                             "maxDayCount": )" +
         std::to_string(day) + R"(, "maxNightCount": )" + std::to_string(night) +
         R"(, "spawnPeriod": )" + std::to_string(period) + R"(, "toSpawn": )" +
         std::to_string(toSpawn) + "}]}");
    return *engine.scene().Find("Spawner")->GetComponent<Spawner>();
  }
  // Counts direct children, so a zombie detached to retire drops out at once, while a killed one
  // counts until its body is gone.
  static int Population(const Spawner& s) { return s.transform().childCount(); }
};

TEST_F(SpawnerTest, SpawnsAtOnceWhenThePlayerComesWithinEightToThirtyMetres) {
  struct Case {
    float distance;
    bool spawns;
  } cases[] = {{7.9f, false}, {8.1f, true}, {20, true}, {29.9f, true}, {30.1f, false}};
  for (const Case& c : cases) {
    Spawner& spawner = Place(2, 4, 5);
    // The offset runs along x alone, so the distance is exact: 7.9 puts the player at x = 0.1.
    PlayerAt({8 - c.distance, 0, 8});
    Frame();
    ASSERT_EQ(Population(spawner), c.spawns ? 1 : 0) << c.distance;
    // A spawn refills the countdown to the period of 5; out of range it stays at 0, still due.
    EXPECT_FLOAT_EQ(spawner.toSpawn, c.spawns ? 5 : 0) << c.distance;
    if (!c.spawns) continue;
    const Transform& zombie = *spawner.transform().GetChild(0);
    EXPECT_EQ(zombie.position(), Vec3(8, 0, 8));
    EXPECT_NEAR(Angle(zombie.rotation(), Identity()), 0, 1e-3f);
  }
}

TEST_F(SpawnerTest, OutOfRangeOrFullTheCountdownStandsStill) {
  Spawner& spawner = Place(1, 4, 5, 2);
  PlayerAt({8, 0, 8 - 31});
  Run(1);
  EXPECT_FLOAT_EQ(spawner.toSpawn, 2);
  PlayerAt({8, 0, 8 - 12});
  // The 2 s left on the frozen countdown, plus a few frames of margin.
  Run(2.1);
  ASSERT_EQ(Population(spawner), 1);
  Run(6);
  EXPECT_EQ(Population(spawner), 1) << "the day limit";
  // Refilled by the one spawn and then held, since the single place is taken.
  EXPECT_FLOAT_EQ(spawner.toSpawn, 5);
}

TEST_F(SpawnerTest, CountsDownThreeTimesFasterAtNight) {
  for (bool night : {false, true}) {
    Spawner& spawner = Place(4, 4, 10, 10);
    SetNight(night);
    PlayerAt({8, 0, -4});
    Run(2);
    // From 10, two seconds take 2 by day, leaving 8, and 3 * 2 = 6 at night, leaving 4.
    EXPECT_NEAR(spawner.toSpawn, night ? 4 : 8, 1e-3f) << (night ? "night" : "day");
  }
}

TEST_F(SpawnerTest, AtDaybreakTheSurplusIsDetachedAndShrinksAwayWithoutPaying) {
  Spawner& spawner = Place(2, 6, 0.1f);
  PlayerAt({8, 0, -4});
  SetNight(true);
  Run(1);
  ASSERT_EQ(Population(spawner), 6) << "the night limit";

  SetNight(false);
  Frame();
  EXPECT_EQ(Population(spawner), 2);
  std::vector<GameObject*> retiring;
  for (GameObject* z : Roots("Zombie")) retiring.push_back(z);
  ASSERT_EQ(retiring.size(), 4u) << "detached to the scene's root";
  // The raw pointers dangle once the zombies are destroyed; a Ref then tests false, so the later
  // checks go through these.
  std::vector<Ref<GameObject>> watched(retiring.begin(), retiring.end());

  Run(0.25);
  for (auto& z : watched) {
    ASSERT_TRUE(z);
    // About halfway through the half-second shrink, so the scale is near 0.5.
    EXPECT_LT(z->transform().localScale().x, 0.6f);
  }
  Run(0.3);
  for (auto& z : watched) EXPECT_FALSE(z) << "gone half a second after the start";
  EXPECT_EQ(Population(spawner), 2);
  EXPECT_EQ(kills, 0);
  EXPECT_EQ(player->xp, 0);

  Run(2);
  EXPECT_EQ(Population(spawner), 2) << "the day limit holds";
}

TEST_F(SpawnerTest, AZombieKilledElsewhereMakesRoomForTheNext) {
  Spawner& spawner = Place(1, 1, 1);
  PlayerAt({8, 0, -4});
  Frame();
  ASSERT_EQ(Population(spawner), 1);
  // With a period of 1 the countdown is still running here, so the next frame shows an empty
  // spawner before the refill.
  Destroy(spawner.transform().GetChild(0)->gameObject());
  Frame();
  EXPECT_EQ(Population(spawner), 0);
  Run(1.1);
  EXPECT_EQ(Population(spawner), 1);
}

TEST_F(SpawnerTest, DestroySelfTakesItsZombiesAlong) {
  Spawner& spawner = Place(3, 3, 0.1f);
  PlayerAt({8, 0, -4});
  Run(0.5);
  ASSERT_EQ(Population(spawner), 3);
  // Taken before the spawner goes, as its child can't be looked up afterwards.
  Ref<GameObject> zombie = &spawner.transform().GetChild(0)->gameObject();
  spawner.DestroySelf();
  Frame();
  EXPECT_FALSE(engine.scene().Find("Spawner"));
  EXPECT_FALSE(zombie);
  EXPECT_EQ(kills, 0);
}

TEST_F(SpawnerTest, AtDaybreakAZombieJustKilledIsNotRetiredAndPays) {
  Spawner& spawner = Place(1, 3, 0.1f);
  PlayerAt({8, 0, -4});
  SetNight(true);
  Run(1);
  ASSERT_EQ(Population(spawner), 3);
  const Ref<GameObject> killed = &spawner.transform().GetChild(0)->gameObject();
  killed->GetComponent<Zombie>()->GetDamage(1000);
  Frame();

  SetNight(false);
  Frame();
  // Of the oldest first, the fallen stays and the next two go: it leaves by itself.
  EXPECT_EQ(Population(spawner), 1);
  // The one child left must be the killed zombie, still attached and at full size, not a survivor.
  ASSERT_TRUE(killed);
  EXPECT_EQ(killed->transform().parent(), &spawner.transform());
  EXPECT_FLOAT_EQ(killed->transform().localScale().x, 1);
  Run(3.7);
  EXPECT_FALSE(killed);
  // Exactly 1: the kill pays, and the two retired at daybreak add nothing.
  EXPECT_EQ(player->xp, 1) << "the common zombie's experience";
}

}  // namespace
}  // namespace spawnertest
