// Melee swings: a swing starts only with a zombie close to the blade, at most once per HitDelay
// and never while the last one cools down, and its blow lands at the animation's hit frame on
// whatever is in reach then.

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Vibration.h"
#include "game/combat/ArmedWorld.h"
#include "game/combat/DamageIndicator.h"
#include "game/player/AnimationsRetranslator.h"

namespace armedtest {
namespace {

// The controller is off: the tests make the attack attempts themselves. The blade is at about
// (0, 1, 0.5); a zombie at z 1.5 is within 1.2 of it, one at z 2.4 only within hitDistance 2.
class MeleeWeaponTest : public ArmedWorld {
 protected:
  void SetUp() override {
    ArmedWorld::SetUp();
    Frame();
    controller->SetEnabled(false);
    Blade().LastHitTime = -100;
  }

  struct Swings {
    std::vector<double> starts, blows;
  };
  // An attempt before every frame for `seconds`: when swings started, when `z` was struck.
  Swings AttemptEveryFrame(Zombie& z, double seconds) {
    Swings s;
    float started = Blade().LastHitTime;
    float health = z.health;
    for (long i = std::lround(seconds * 60); i > 0; --i) {
      player->weapon->Attack();
      if (Blade().LastHitTime != started) s.starts.push_back(started = Blade().LastHitTime);
      Frame();
      if (z.health != health) {
        health = z.health;
        s.blows.push_back(Now());
      }
    }
    return s;
  }
  size_t Numbers() { return engine.scene().FindObjectsOfType<DamageIndicator>().size(); }
};

struct Pace {
  float hitDelay;
  const char* limit;
};

class SwingPace : public MeleeWeaponTest, public ::testing::WithParamInterface<Pace> {};

TEST_P(SwingPace, OneSwingPerHitDelayAndNoneWithin0_75SecondsOfABlow) {
  Blade().HitDelay = GetParam().hitDelay;
  Zombie& tough = Place({0, 0, 1.5}, "zombie_destroyer");
  const Swings s = AttemptEveryFrame(tough, 6);

  ASSERT_GE(s.starts.size(), 3u);
  ASSERT_GE(s.blows.size(), s.starts.size() - 1) << "every swing lands its blow";
  for (size_t i = 1; i < s.starts.size(); ++i) {
    EXPECT_GT(s.starts[i] - s.starts[i - 1], GetParam().hitDelay) << "swing " << i;
    EXPECT_GE(s.starts[i] - s.blows[i - 1], 0.75 - 1e-4) << "swing " << i;
    EXPECT_GT(s.blows[i - 1], s.starts[i - 1]) << "the blow comes with the animation, later";
  }
  EXPECT_FLOAT_EQ(controller->anim->GetLayerWeight(1), 1);
}

INSTANTIATE_TEST_SUITE_P(Limits, SwingPace,
                         ::testing::Values(Pace{0.2f, "the cooldown after the blow"},
                                           Pace{2.0f, "the delay between starts"}),
                         [](const auto& test) { return test.index == 0 ? "Cooldown" : "Delay"; });

TEST_F(MeleeWeaponTest, NoSwingAtAZombieBeyond1_2OfTheBladeThoughTheBlowWouldReachIt) {
  Zombie& far = Place({0, 0, 2.4});
  const Swings s = AttemptEveryFrame(far, 2);
  EXPECT_TRUE(s.starts.empty());
  EXPECT_FALSE(Blade().attacking);

  Blade().HitEvent();  // a blow from elsewhere would land
  EXPECT_LT(far.health, far.maxHeath);
}

TEST_F(MeleeWeaponTest, TheBlowStrikesWhatIsInReachAtTheHitFrameNotAtTheStart) {
  Zombie& first = Place({0, 0, 1.5});
  Zombie& second = Place({6, 0, 6});
  player->weapon->Attack();
  ASSERT_TRUE(Blade().attacking) << "the swing starts at the zombie in reach";
  Move(first, {-6, 0, 6});
  Move(second, {0.6f, 0, 1.8f});

  for (int i = 0; i < 60 && second.health == second.maxHeath; ++i) Frame();
  EXPECT_EQ(second.health, second.maxHeath - player->damage());
  EXPECT_EQ(first.health, first.maxHeath) << "it left reach before the blow";
}

TEST_F(MeleeWeaponTest, TwoZombiesInReachTakeTwoHitsAndTheDeviceBuzzesOnce) {
  Zombie& a = Place({-0.5f, 0, 1.5f});
  Zombie& b = Place({0.5f, 0, 1.5f});
  const uint64_t buzzes = engine.System<Vibration>().vibrations();
  Blade().HitEvent();
  EXPECT_LT(a.health, a.maxHeath);
  EXPECT_LT(b.health, b.maxHeath);
  EXPECT_EQ(Numbers(), 2u);
  EXPECT_EQ(engine.System<Vibration>().vibrations(), buzzes + 1);
}

TEST_F(MeleeWeaponTest, ABlowIntoThinAirEndsTheSwingWithoutABuzz) {
  Place({0, 0, 1.5});
  player->weapon->Attack();
  ASSERT_TRUE(Blade().attacking);
  const uint64_t buzzes = engine.System<Vibration>().vibrations();
  for (Zombie* z : engine.scene().FindObjectsOfType<Zombie>()) Move(*z, {10, 0, 10});
  Blade().HitEvent();
  EXPECT_EQ(engine.System<Vibration>().vibrations(), buzzes);
  Run(0.7);
  EXPECT_TRUE(Blade().attacking) << "cooling down";
  Run(0.1);
  EXPECT_FALSE(Blade().attacking);
}

TEST_F(MeleeWeaponTest, AClimbOrADefeatFreesASwingWhoseBlowNeverCame) {
  Place({0, 0, 1.5});
  player->weapon->Attack();
  ASSERT_TRUE(Blade().attacking);
  controller->StartClimbing();
  EXPECT_FALSE(Blade().attacking);

  Blade().attacking = true;
  player->Damage(player->health);
  Run(4);
  EXPECT_FALSE(player->isDefeated) << "respawned";
  EXPECT_FALSE(Blade().attacking);
}

TEST_F(MeleeWeaponTest, TheAnimationsBlowReachesOnlyAMeleeWeapon) {
  Zombie& z = Place({0, 0, 1.5});
  WeaponAt("Rifle").Select();
  Find("Player/graphics").GetComponent<AnimationsRetranslator>()->MeleeAttack();
  EXPECT_EQ(z.health, z.maxHeath) << "a ranged weapon has no blow";
  WeaponAt("Machete").Select();
  Find("Player/graphics").GetComponent<AnimationsRetranslator>()->MeleeAttack();
  EXPECT_LT(z.health, z.maxHeath);
}

}  // namespace
}  // namespace armedtest
