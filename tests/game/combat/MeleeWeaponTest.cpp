// Melee swings: a swing starts only with a zombie close to the blade, at most once per HitDelay
// and never while the last one cools down, and its blow lands at the animation's hit frame on
// whatever is in reach then.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/platform/Vibration.h"
#include "game/combat/ArmedWorld.h"
#include "game/combat/DamageIndicator.h"
#include "game/combat/Poison.h"
#include "game/core/Pause.h"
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
    // Far enough in the past that HitDelay cannot hold back a test's first swing.
    Blade().LastHitTime = -100;
  }

  // Both lists hold game time in seconds, so starts and blows can be subtracted from each other.
  struct Swings {
    std::vector<double> starts, blows;
  };
  // An attempt before every frame for `seconds`: when swings started, when `z` was struck.
  Swings AttemptEveryFrame(Zombie& z, double seconds) {
    Swings s;
    // A swing is recognised by LastHitTime changing, and a blow by the zombie's health changing.
    // Any other loss, such as a poison tick, would be counted as a blow too, so poison has to be
    // off here.
    float started = Blade().LastHitTime;
    float health = z.health;
    // At 60 frames a second, 6 seconds make 360 attempts.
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
  // Each zombie struck gets its own number, so this counts hits and not blows.
  size_t Numbers() { return engine.scene().FindObjectsOfType<DamageIndicator>().size(); }
};

struct Pace {
  float hitDelay;
  const char* limit;
};

class SwingPace : public MeleeWeaponTest, public ::testing::WithParamInterface<Pace> {};

// Two limits hold at once and the slower one sets the pace. With a HitDelay of 0.2 the 0.75 s
// after the blow decides; with 2.0 the delay does, giving starts at about 0, 2 and 4 s, the three
// that the test asks for within its 6 seconds.
TEST_P(SwingPace, OneSwingPerHitDelayAndNoneWithin0_75SecondsOfABlow) {
  Blade().HitDelay = GetParam().hitDelay;
  Zombie& tough = Place({0, 0, 1.5}, "zombie_destroyer");
  const Swings s = AttemptEveryFrame(tough, 6);

  ASSERT_GE(s.starts.size(), 3u);
  // One fewer is allowed because the last swing may still be on its way to its hit frame when time
  // runs out.
  ASSERT_GE(s.blows.size(), s.starts.size() - 1) << "every swing lands its blow";
  for (size_t i = 1; i < s.starts.size(); ++i) {
    EXPECT_GT(s.starts[i] - s.starts[i - 1], GetParam().hitDelay) << "swing " << i;
    // The small allowance covers rounding, as the start times come from a float.
    EXPECT_GE(s.starts[i] - s.blows[i - 1], 0.75 - 1e-4) << "swing " << i;
    EXPECT_GT(s.blows[i - 1], s.starts[i - 1]) << "the blow comes with the animation, later";
  }
  EXPECT_FLOAT_EQ(controller->anim->GetLayerWeight(1), 1);
}

INSTANTIATE_TEST_SUITE_P(Limits, SwingPace,
                         ::testing::Values(Pace{0.2f, "the cooldown after the blow"},
                                           Pace{2.0f, "the delay between starts"}),
                         [](const auto& test) { return test.index == 0 ? "Cooldown" : "Delay"; });

// From the blade at z 0.5 to the zombie at 2.4 is about 1.9, between the 1.2 that starts a swing
// and the 2 that a blow reaches. HitEvent does not ask whether a swing is under way, so calling it
// directly still lands.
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
  // Starts far out of reach, so only the first zombie can have set off the swing.
  Zombie& second = Place({6, 0, 6});
  player->weapon->Attack();
  ASSERT_TRUE(Blade().attacking) << "the swing starts at the zombie in reach";
  Move(first, {-6, 0, 6});
  // About 1.4 from the blade: too far to start a swing, yet inside the blow's reach.
  Move(second, {0.6f, 0, 1.8f});

  // Waits for the animation's hit frame, for one second at most.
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
  // One number for each zombie struck, while the buzz below belongs to the blow as a whole.
  EXPECT_EQ(Numbers(), 2u);
  EXPECT_EQ(engine.System<Vibration>().vibrations(), buzzes + 1);
}

TEST_F(MeleeWeaponTest, ABlowIntoThinAirEndsTheSwingWithoutABuzz) {
  Place({0, 0, 1.5});
  player->weapon->Attack();
  ASSERT_TRUE(Blade().attacking);
  const uint64_t buzzes = engine.System<Vibration>().vibrations();
  // Cleared away after the swing has begun, so the blow finds nobody.
  for (Zombie* z : engine.scene().FindObjectsOfType<Zombie>()) Move(*z, {10, 0, 10});
  Blade().HitEvent();
  EXPECT_EQ(engine.System<Vibration>().vibrations(), buzzes);
  // The 0.75 s cooldown follows a blow that missed as well: still busy after 0.7 s, free by 0.8 s.
  Run(0.7);
  EXPECT_TRUE(Blade().attacking) << "cooling down";
  Run(0.1);
  EXPECT_FALSE(Blade().attacking);
}

// The attacking flag normally falls after the blow. A swing cut off before its hit frame never
// gets there, so climbing and respawning have to clear the flag, or it would go on blocking new
// swings.
TEST_F(MeleeWeaponTest, AClimbOrADefeatFreesASwingWhoseBlowNeverCame) {
  Place({0, 0, 1.5});
  player->weapon->Attack();
  ASSERT_TRUE(Blade().attacking);
  controller->StartClimbing();
  EXPECT_FALSE(Blade().attacking);

  // Set by hand to stand in for a swing whose blow is never going to come.
  Blade().attacking = true;
  player->Damage(player->health);
  Run(4);
  EXPECT_FALSE(player->isDefeated) << "respawned";
  EXPECT_FALSE(Blade().attacking);
}

TEST_F(MeleeWeaponTest, TheAnimationsBlowReachesOnlyAMeleeWeapon) {
  Zombie& z = Place({0, 0, 1.5});
  WeaponAt("Rifle").Select();
  // The call the animation makes at its hit frame. It goes to whichever weapon is selected at that
  // moment, so the same call does nothing for the rifle and strikes with the machete.
  Find("Player/graphics").GetComponent<AnimationsRetranslator>()->MeleeAttack();
  EXPECT_EQ(z.health, z.maxHeath) << "a ranged weapon has no blow";
  WeaponAt("Machete").Select();
  Find("Player/graphics").GetComponent<AnimationsRetranslator>()->MeleeAttack();
  EXPECT_LT(z.health, z.maxHeath);
}

// ---- The melee upgrades: poison and life steal ----

TEST_F(MeleeWeaponTest, APoisonedBlowTakesPoisonDamageASecondForThreeSeconds) {
  struct Case {
    int poisonDamage;
    float lostAfterThree;  // beyond the blow itself
  };
  for (const Case c : {Case{0, 0}, Case{1, 3}, Case{3, 9}}) {
    // A fresh zombie for each case, with health enough for the blow and 9 points of poison.
    Zombie& z = Place({0, 0, 1.5f}, "zombie_destroyer");
    player->poisonDamage = c.poisonDamage;
    Blade().HitEvent();
    const float afterBlow = z.health;
    ASSERT_EQ(afterBlow, z.maxHeath - player->damage());
    Run(0.9);
    EXPECT_EQ(z.health, afterBlow) << c.poisonDamage << ": the first tick comes after 1 s";
    Run(0.2);
    EXPECT_EQ(z.health, afterBlow - std::min(c.lostAfterThree, float(c.poisonDamage)));
    // Now 3.3 s after the blow, past the third tick. With a poisonDamage of 3 the loss is 3 + 3 +
    // 3 = 9.
    Run(2.2);
    EXPECT_EQ(z.health, afterBlow - c.lostAfterThree) << c.poisonDamage;
    Run(2);
    EXPECT_EQ(z.health, afterBlow - c.lostAfterThree) << c.poisonDamage << ": and then it ends";
    // Out of reach, or the next case's blow would strike this one as well.
    Move(z, {20, 0, 20});
  }
}

TEST_F(MeleeWeaponTest, ABlowOnAPoisonedZombieRenewsThePoisonInsteadOfAddingADose) {
  Zombie& z = Place({0, 0, 1.5f}, "zombie_destroyer");
  player->poisonDamage = 1;
  Blade().HitEvent();
  Run(1.5);  // one tick
  // The second blow starts the three seconds afresh, with ticks about 2.5, 3.5 and 4.5 s after the
  // first blow. Had the doses added up, the first one's two remaining ticks would make the loss 5
  // and not 3.
  Blade().HitEvent();
  const float afterSecondBlow = z.health;
  Run(3.5);
  EXPECT_EQ(z.health, afterSecondBlow - 3) << "three ticks of 1 from the second blow";
}

TEST_F(MeleeWeaponTest, PoisonStandsStillWhileTheGameIsPausedAndEndsWithTheZombie) {
  Zombie& z = Place({0, 0, 1.5f}, "zombie_destroyer");
  player->poisonDamage = 3;
  Blade().HitEvent();
  // Set after the blow so that only poison counts from here.
  z.health = 4;
  Pause::On();
  // Long enough for all three ticks if poison ran on through the pause.
  Run(3);
  Pause::Off();
  EXPECT_EQ(z.health, 4);
  Run(3.2);
  EXPECT_EQ(z.health, -2) << "4, 1, then down at -2: no third tick";
}

TEST_F(MeleeWeaponTest, ABlowThatLandsHealsThePlayerOnceWhateverItStrikes) {
  struct Case {
    int vampireDamage;
    int zombies;
    int healed;
  };
  // Two zombies with a life steal of 2 heal 2 and not 4, and a blow that strikes nobody heals
  // nothing.
  for (const Case c : {Case{0, 1, 0}, Case{1, 1, 1}, Case{2, 2, 2}, Case{2, 0, 0}}) {
    // Zombies left from the case before would otherwise be struck too.
    for (Zombie* z : engine.scene().FindObjectsOfType<Zombie>()) Move(*z, {20, 0, 20});
    for (int i = 0; i < c.zombies; ++i) Place({-0.5f + i, 0, 1.5f}, "zombie_destroyer");
    player->vampireDamage = c.vampireDamage;
    player->health = 4;
    Blade().HitEvent();
    EXPECT_EQ(player->health, 4 + c.healed)
        << c.vampireDamage << " life steal, " << c.zombies << " zombies";
  }
}

TEST_F(MeleeWeaponTest, AZombieAlreadyDownGivesNoLifeAndTakesNoPoison) {
  Zombie& z = Place({0, 0, 1.5f});
  // Down but still in the scene and within the blow's reach.
  z.GetDamage(z.health);
  player->vampireDamage = 2;
  player->poisonDamage = 3;
  player->health = 4;
  Blade().HitEvent();
  EXPECT_EQ(player->health, 4);
  // Poison is a component put on the struck zombie, so its absence shows that none was given.
  EXPECT_EQ(z.GetComponent<Poison>(), nullptr);
}

}  // namespace
}  // namespace armedtest
