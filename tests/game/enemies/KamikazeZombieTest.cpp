// The exploding zombie: it runs in as the melee zombie does and bursts once at striking
// distance, or where it falls when killed first; the blast hurts each zombie in it by that
// zombie's own damage and the player within its radius by the bomber's, armor or not.

#include <string>

#include "ZombieWorld.h"
#include "engine/platform/CameraShake.h"
#include "game/enemies/KamikazeZombie.h"

namespace zombietest {
namespace {

class KamikazeZombieTest : public ZombieWorld {
 protected:
  // The shipped bomber: health 3, damage 4, a blast radius of 3.5.
  KamikazeZombie& Bomber(const Vec3& at) {
    return dynamic_cast<KamikazeZombie&>(Place(at, "zombie_bomber"));
  }
  size_t Explosions() {
    size_t n = 0;
    for (GameObject* root : engine.scene().roots()) n += root->name == "Explosion";
    return n;
  }
  // Explosions seen appearing over `seconds`.
  size_t ExplosionsOver(double seconds) {
    size_t seen = 0, last = Explosions();
    for (long i = std::lround(seconds * 60); i > 0; --i) {
      Frame();
      const size_t now = Explosions();
      if (now > last) seen += now - last;
      last = now;
    }
    return seen;
  }
};

TEST_F(KamikazeZombieTest, ArrivingItBurstsOnceHurtsThePlayerAndDiesOfItsOwnBlast) {
  KamikazeZombie& bomber = Bomber({-8, 0, -10});
  bomber.runSpeed = 4;
  player->armor = 3;
  player->regenerationRate = 1000;
  PlayerAt({-3, 0, -10});
  const size_t bursts = ExplosionsOver(4);
  EXPECT_EQ(bursts, 1u);
  EXPECT_TRUE(bomber.exploded);
  EXPECT_TRUE(bomber.isAttacking) << "nothing clears it again";
  EXPECT_EQ(player->health, 100 - 4) << "the bomber's damage, armor or not";
  EXPECT_LE(Base(bomber).health, 0) << "its damage is above its health";
  EXPECT_EQ(ExplosionsOver(4), 0u) << "its defeat does not burst again";
}

TEST_F(KamikazeZombieTest, KilledFirstItBurstsWhereItFallsBeforeTheKillIsCounted) {
  KamikazeZombie& bomber = Bomber({-8, 0, 8});
  DefaultZombie& neighbour = Place({-6, 0, 8}, "zombie_tank");
  Frame();
  float neighbourHealthAtKill = -1;
  GlobalEventManager::OnEnemyKilled.AddListener(
      [&](GlobalEnemyManager::EnemyType) { neighbourHealthAtKill = Base(neighbour).health; });
  const float full = Base(neighbour).health;
  Base(bomber).GetDamage(Base(bomber).health);
  EXPECT_TRUE(bomber.exploded);
  EXPECT_EQ(Explosions(), 1u);
  const Vec3 at = engine.scene().Find("Explosion")->transform().position();
  EXPECT_NEAR(at.x, -8, 0.05);
  EXPECT_NEAR(at.z, 8, 0.05);
  EXPECT_EQ(full - Base(neighbour).health, Base(neighbour).damage) << "its own damage value";
  EXPECT_EQ(neighbourHealthAtKill, Base(neighbour).health) << "the blast lands before the kill";
  EXPECT_TRUE(neighbour.isAggressive) << "hit, it turns on the player";
  EXPECT_EQ(player->health, 100) << "the player is far away";
  EXPECT_EQ(engine.System<CameraShake>().shakeCount(), 1u);
  EXPECT_EQ(ExplosionsOver(4), 0u);
}

TEST_F(KamikazeZombieTest, ThePlayerIsHitUpToTheBlastsEdgeAndNotBeyond) {
  struct Case {
    float distance;
    bool hit;
  } cases[] = {{3.5f, true}, {3.6f, false}};
  for (const Case& c : cases) {
    KamikazeZombie& bomber = Bomber({8, 0, -8});
    Frame();
    player->health = 100;
    PlayerAt({8, 0, -8 + c.distance});
    bomber.Explode();
    EXPECT_EQ(player->health, c.hit ? 96 : 100) << c.distance;
    Seconds(4);
  }
}

TEST_F(KamikazeZombieTest, OneThatSurvivesItsBlastNeverBurstsAgainNotEvenWhenKilled) {
  KamikazeZombie& bomber = Bomber({-8, 0, -10});
  bomber.runSpeed = 4;
  Base(bomber).health = 10;
  player->regenerationRate = 1000;  // the health it lost stays lost
  PlayerAt({-3, 0, -10});
  EXPECT_EQ(ExplosionsOver(4), 1u);
  EXPECT_EQ(Base(bomber).health, 6) << "its own damage";
  EXPECT_EQ(player->health, 96);
  EXPECT_EQ(ExplosionsOver(3), 0u) << "in reach it only turns toward the player";
  EXPECT_EQ(player->health, 96) << "and never strikes";
  Base(bomber).GetDamage(6);
  EXPECT_EQ(ExplosionsOver(1), 0u);
}

}  // namespace
}  // namespace zombietest
