// Zombies that hunt: noticing the player, the chase along the navigation mesh, the blow and
// its cooldown, aggression spreading through a crowd, pausing and the health bar.

#include <cmath>
#include <vector>

#include "ZombieWorld.h"
#include "engine/nav/NavMesh.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/combat/DamageIndicator.h"

namespace zombietest {
namespace {

using DefaultZombieTest = ZombieWorld;

struct SightCase {
  Vec3 player;  // relative to the zombie
  bool pursues;
};

TEST_F(DefaultZombieTest, NoticesThePlayerInsideItsVisionRadiusOnItsOwnLevel) {
  const Vec3 at(-8, 0, 8);
  const SightCase cases[] = {
      {{5, 0, 0}, true},  {{0, 0, 7.9f}, true}, {{8.1f, 0, 0}, false}, {{3, 0.9f, 0}, true},
      {{3, 1, 0}, false}, {{3, -1, 0}, false},  {{0, 1.5f, 1}, false},  // on a roof right above:
                                                                        // out of sight at any
                                                                        // distance
  };
  for (const SightCase& c : cases) {
    DefaultZombie& z = Place(at);
    z.seekVisionRadius = 8;
    z.pursueVisionRadius = 10;
    PlayerAt(at + c.player);
    Seconds(0.1);
    EXPECT_EQ(z.isRunning, c.pursues) << c.player.x << " " << c.player.y << " " << c.player.z;
    EXPECT_EQ(z.isWalking, !c.pursues);
    EXPECT_FLOAT_EQ(z.visionRadius, c.pursues ? 10 : 8);
    Destroy(z.gameObject());
    Frame();
  }
}

TEST_F(DefaultZombieTest, PursuesAtRunSpeedAlongTheMeshAroundTheWall) {
  DefaultZombie& z = Place({-6, 0, 0});
  z.seekVisionRadius = 20;
  z.pursueVisionRadius = 25;
  z.runSpeed = 3.5f;
  PlayerAt({6, 0, 0});
  Frame();

  std::vector<float> speeds;
  Vec3 last = Position(z);
  const double took = Until(
      [&] {
        const Vec3 now = Position(z);
        if (std::abs(now.x) < 1.2f) {
          EXPECT_GT(std::abs(now.z), 4.2f) << "through the wall at x " << now.x;
        }
        speeds.push_back(Distance(now, last) * 60);
        last = now;
        return Distance(now, Position(*player)) <= z.attackRadius;
      },
      10);
  Frame();
  EXPECT_TRUE(z.isAttacking);
  NavPath path = engine.System<NavMesh>().FindPath({-6, 0, 0}, {6, 0, 0});
  float length = 0;
  for (size_t i = 1; i < path.corners.size(); ++i)
    length += Distance(path.corners[i - 1], path.corners[i]);
  EXPECT_GT(length, 14);  // around the wall, not through it
  EXPECT_NEAR(took, (length - z.attackRadius) / 3.5f, 0.8);
  // On the way (after the start, before the end) it runs at its run speed.
  ASSERT_GT(speeds.size(), 120u);
  float fastest = 0;
  for (size_t i = 60; i < speeds.size() - 30; ++i) fastest = std::max(fastest, speeds[i]);
  EXPECT_NEAR(fastest, 3.5f, 0.25f);
}

// A player who strolls off in steps far too small to re-aim for one by one is still caught
// where the stroll ends, not where it began.
TEST_F(DefaultZombieTest, CatchesAPlayerWhoStrollsOffInSmallSteps) {
  struct Stroll {
    Vec3 step;  // each frame, for 2 s
  } strolls[] = {{{-0.03f, 0, 0}}, {{0, 0, -0.03f}}, {{0.01f, 0, 0.01f}}};
  for (const Stroll& s : strolls) {
    SCOPED_TRACE(testing::Message() << s.step.x << " " << s.step.z);
    DefaultZombie& z = Place({-10, 0, 10});
    z.seekVisionRadius = 20;
    z.pursueVisionRadius = 25;
    z.runSpeed = 3.5f;
    Vec3 at(-10, 0, 2);
    PlayerAt(at);
    for (int i = 0; i < 120; ++i) {
      at += s.step;
      PlayerAt(at);
      Frame();
    }
    Until([&] { return z.isAttacking; }, 6);
    EXPECT_TRUE(z.isAttacking);
    EXPECT_LE(Distance(Position(z), at), z.attackRadius + 0.05f);
    Destroy(z.gameObject());
    Frame();
  }
}

TEST_F(DefaultZombieTest, StrikesOncePerCooldownWhileThePlayerStaysInReach) {
  DefaultZombie& z = Place({-8, 0, 8});
  PlayerAt({-8, 0, 9});  // 1 away; the common zombie strikes from 1.1
  Frame();
  const double start = Now();
  std::vector<double> blows;
  int health = player->health;
  while (Now() - start < 6) {
    Frame();
    if (player->health < health) blows.push_back(Now() - start);
    health = player->health;
  }
  ASSERT_EQ(blows.size(), 5u);
  EXPECT_NEAR(blows[0], 0.5, 0.1);  // the blow comes partway through the swing
  for (size_t i = 1; i < blows.size(); ++i) {
    EXPECT_GE(blows[i] - blows[i - 1], 1.25 - 1e-6);
    EXPECT_LE(blows[i] - blows[i - 1], 1.25 + 3 / 60.0);
  }
  EXPECT_EQ(player->health, 100 - 5 * Base(z).damage);
}

TEST_F(DefaultZombieTest, MidSwingItKeepsTurningToThePlayerAndLeavesItsBarAlone) {
  DefaultZombie& z = Place({-8, 0, 8});
  PlayerAt({-8, 0, 9});
  Seconds(0.1);
  ASSERT_TRUE(z.isAttacking);
  GameObject& bar = Base(z).healthBar->gameObject();
  ASSERT_TRUE(bar.activeSelf());
  bar.SetActive(false);
  z.transform().SetRotation(Euler(0, 180, 0));  // facing away
  Seconds(0.5);
  EXPECT_TRUE(z.isAttacking);
  EXPECT_FALSE(bar.activeSelf());
  EXPECT_GT(z.transform().forward().z, 0.5f);  // turned back toward the player
  Until([&] { return !z.isAttacking; }, 2);
  Frame();
  EXPECT_TRUE(bar.activeSelf());
}

struct TurnCase {
  float heading;  // the zombie's, in degrees
  Vec3 player;    // relative to the zombie, within striking distance
};

TEST_F(DefaultZombieTest, ItTurnsTowardThePlayerAsASlerpToItsLookRotation) {
  // Level turns take a way of their own: they must land where the general one does, across
  // the half turn and on either side.
  const TurnCase cases[] = {
      {0, {0, 0, 1}},
      {0, {1, 0, 0}},
      {90, {-1, 0, 0.1f}},
      {180, {0.3f, 0, 0.9f}},
      {-135, {-0.7f, 0, -0.7f}},
      {45, {0.8f, 0, -0.5f}},
      {170, {-0.2f, 0, -0.95f}},
      {-10, {0.05f, 0, 1}},
      {30, {0.5f, 0.4f, 0.6f}},
  };
  DefaultZombie& z = Place({-8, 0, 8});
  PlayerAt(Position(z) + Vec3(0, 0, 1));
  Seconds(0.1);
  ASSERT_TRUE(z.isAttacking);
  for (const TurnCase& c : cases) {
    z.transform().SetRotation(Euler(0, c.heading, 0));
    PlayerAt(Position(z) + c.player);
    const Quat expected =
        Slerp(z.transform().rotation(), LookRotation(c.player), z.turnSpeed * Time::deltaTime());
    Frame();
    ASSERT_TRUE(z.isAttacking);
    EXPECT_LT(Angle(z.transform().rotation(), expected), 0.01f) << c.heading;
  }
}

struct BlowCase {
  float distance;
  int damage, armor;
  int lost;
};

TEST_F(DefaultZombieTest, ABlowReachesNoFartherThan1_3AndArmorLeavesAtLeastOnePoint) {
  const BlowCase cases[] = {
      {1.2f, 1, 0, 1}, {1.29f, 2, 0, 2}, {1.3f, 2, 0, 0}, {1.35f, 5, 0, 0},
      {1.0f, 3, 2, 1}, {1.0f, 3, 5, 1},  {1.0f, 4, 1, 3}, {1.0f, 1, 1, 1},
  };
  DefaultZombie& z = Place({-8, 0, 8});
  Frame();
  for (const BlowCase& c : cases) {
    Base(z).damage = c.damage;
    player->armor = c.armor;
    PlayerAt(Position(z) + Vec3(0, 0, c.distance));
    const int before = player->health;
    z.HitPlayer();
    EXPECT_EQ(before - player->health, c.lost) << c.distance << " " << c.damage << " " << c.armor;
  }
}

TEST_F(DefaultZombieTest, ASwingFromBeyondTheBlowsReachMisses) {
  DefaultZombie& z = Place({-8, 0, 8});
  z.attackRadius = 2;
  PlayerAt({-8, 0, 9.6f});  // in its reach of 2, beyond the blow's 1.3
  int swings = 0;
  for (int i = 0; i < 3 * 60; ++i) {
    const bool before = z.isAttacking;
    Frame();
    if (z.isAttacking && !before) ++swings;
  }
  EXPECT_EQ(swings, 3);
  EXPECT_EQ(player->health, 100);
}

TEST_F(DefaultZombieTest, AHitStirsTheNeighboursInHopsOfAQuarterSecondEachOnce) {
  // Three in a row 2.5 apart: the first reaches the second, the second the third.
  std::vector<DefaultZombie*> row;
  std::vector<int> stirred(3, 0);
  for (int i = 0; i < 3; ++i) {
    DefaultZombie& z = Place({-10 + 2.5f * i, 0, 8});
    z.seekVisionRadius = 1;
    z.pursueVisionRadius = 2;
    Base(z).hitEvent.AddListener([&stirred, i] { ++stirred[i]; });
    row.push_back(&z);
  }
  PlayerAt({-10, 0, 5});  // 3 from the first
  Seconds(0.1);
  for (DefaultZombie* z : row) EXPECT_TRUE(z->isWalking);

  Base(*row[0]).GetDamage(1);
  EXPECT_TRUE(row[0]->isAggressive);
  EXPECT_NEAR(row[0]->seekVisionRadius, 3.1f, 1e-4);
  EXPECT_NEAR(row[0]->pursueVisionRadius, 4.1f, 1e-4);  // keeps the authored difference of 1
  EXPECT_NEAR(row[0]->visionRadius, 4.1f, 1e-4);

  Seconds(0.2);
  EXPECT_FALSE(row[1]->isAggressive);
  Seconds(0.1);
  EXPECT_TRUE(row[1]->isAggressive);
  EXPECT_NEAR(row[1]->seekVisionRadius, Distance(Position(*row[1]), Position(*player)) + 0.1f,
              1e-3);
  EXPECT_FALSE(row[2]->isAggressive);
  Seconds(0.25);
  EXPECT_TRUE(row[2]->isAggressive);

  Seconds(1);
  // One wave from each, which also reaches the zombie that sends it; then the spreading ends.
  EXPECT_EQ(stirred, (std::vector<int>{1 + 1 + 1, 1 + 1 + 1, 1 + 1}));
  EXPECT_EQ(engine.routines().runningCount(), 0u);
  for (DefaultZombie* z : row) EXPECT_TRUE(z->isRunning);  // all of them see the player now
  // Stirred neighbours take no damage and show no number.
  EXPECT_FLOAT_EQ(Base(*row[1]).health, Base(*row[1]).maxHeath);
  EXPECT_FLOAT_EQ(Base(*row[2]).health, Base(*row[2]).maxHeath);
}

TEST_F(DefaultZombieTest, AggressionEndsWhenTheZombieWandersAgain) {
  DefaultZombie& z = Place({-8, 0, 8});
  Seconds(0.1);
  PlayerAt({-8, 0, 11});
  Base(z).GetDamage(1);
  EXPECT_NEAR(z.seekVisionRadius, 3.1f, 1e-4);
  Seconds(0.1);
  EXPECT_TRUE(z.isRunning);
  PlayerAt({-8, 0, -5});  // far away: it gives up
  Seconds(0.1);
  EXPECT_TRUE(z.isWalking);
  EXPECT_FALSE(z.isAggressive);
  EXPECT_FLOAT_EQ(z.seekVisionRadius, z.defaultVision[0]);
  EXPECT_FLOAT_EQ(z.pursueVisionRadius, z.defaultVision[1]);
}

TEST_F(DefaultZombieTest, PausedEveryAgentStandsStill) {
  std::vector<DefaultZombie*> crowd;
  for (int i = 0; i < 3; ++i) {
    DefaultZombie& z = Place({-10 + 2.0f * i, 0, 10});
    z.seekVisionRadius = 30;
    z.pursueVisionRadius = 30;
    z.runSpeed = 2;
    crowd.push_back(&z);
  }
  PlayerAt({8, 0, 10});
  Seconds(1);
  std::vector<Vec3> where;
  for (DefaultZombie* z : crowd) {
    EXPECT_GT(z->nav->speed, 0);
    where.push_back(Position(*z));
  }

  Pause::On();
  Seconds(0.5);
  for (size_t i = 0; i < crowd.size(); ++i) {
    EXPECT_EQ(crowd[i]->nav->speed, 0);
    EXPECT_EQ(Position(*crowd[i]), where[i]);
    EXPECT_TRUE(crowd[i]->isRunning);
  }
  Pause::Off();
  Seconds(0.5);
  for (size_t i = 0; i < crowd.size(); ++i)
    EXPECT_GT(Distance(Position(*crowd[i]), where[i]), 0.2f);
}

TEST_F(DefaultZombieTest, TheHealthBarShowsNearThePlayerWithoutFlickeringAtTheEdge) {
  DefaultZombie& z = Place({-8, 0, 8});
  z.seekVisionRadius = 0;  // it never notices: the bar follows the distance alone
  z.pursueVisionRadius = 0;
  const struct {
    float distance;
    bool shown;
  } steps[] = {{10, false},  {8, false},    {7.5f, true},  {8, true},
               {8.5f, true}, {8.6f, false}, {7.6f, false}, {3, true}};
  GameObject& bar = Base(z).healthBar->gameObject();
  for (auto& s : steps) {
    PlayerAt({-8, 0, 8 - s.distance});
    Frame();
    EXPECT_EQ(bar.activeSelf(), s.shown) << s.distance;
  }
}

}  // namespace
}  // namespace zombietest
