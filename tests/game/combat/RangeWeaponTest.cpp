// Ranged shots: the ray decides at once, the trail flies at BulletSpeed and deals the player's
// damage where it arrives, a ray into the ground or the player fires nothing, a volley spends
// one round at most, rockets explode and bullets ricochet; the flame burns what enters it.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Vibration.h"
#include "engine/render/TrailRenderer.h"
#include "game/combat/ArmedWorld.h"
#include "game/combat/Flame.h"
#include "game/combat/RangeWeapon.h"

namespace armedtest {
namespace {

// The rifle is held, with the controller off: the tests aim (controller->target) and fire
// themselves. The muzzle is the barrel at about (0, 1, 0.5), pointing along +z.
class RangeWeaponTest : public ArmedWorld {
 protected:
  // The order matters. The controller goes off first so that it neither aims nor fires by itself,
  // and Ready() comes last because showing the barrel moves LastShootTime ahead (0.25 s, as a test
  // below checks), which would hold back a test's first shot.
  void SetUp() override {
    ArmedWorld::SetUp();
    Frame();
    controller->SetEnabled(false);
    GameObject& barrel = Find("Player/graphics/Hand/Barrel");
    gun = barrel.AddComponent<RangeWeapon>();
    gun->BulletTrail = engine.System<AssetDatabase>().LoadTemplate("bullet_trail");
    gun->Mask = 1 | 64;
    gun->BulletSpeed = 30;
    barrel.SetActive(true);
    WeaponAt("Rifle").Select();
    // Scale 8 also clears the weapon's own gates: Shoot refuses at 6.9 and a volley at 4.4, so
    // with a smaller scale here the tests would see no trail.
    barrel.transform().SetLocalScale(Vec3(8));  // held models are authored large
    inventory->ammo[Weapon::WeaponType::RIFLE] = 10;
    Ready();
  }
  // Puts the last shot 100 s into the past, far beyond the ShootDelay of 0.5 s used below, so the
  // next shot is not refused for timing.
  void Ready() { gun->LastShootTime = float(Now()) - 100; }
  int Rounds() { return inventory->ammo.at(Weapon::WeaponType::RIFLE); }
  // Counts the trails alive now, not the shots fired: the number falls again as bullets reach
  // their end. Tests therefore read it before running frames, or compare it with an earlier count.
  size_t Trails() { return engine.scene().FindObjectsOfType<TrailRenderer>().size(); }
  void AimAt(Zombie& z) { controller->target = z.GetComponent<Zombie>()->col->transform(); }
  // Each call leaves another mark in the scene. The mark has no collider, so it gives a direction
  // without stopping the ray.
  void AimAt(const Vec3& point) {
    GameObject& mark = engine.scene().CreateObject("Aim");
    mark.transform().SetPosition(point);
    controller->target = mark.transform();
  }
  GameObject& Box(const Vec3& at, const Vec3& size, const std::string& tag = "Untagged") {
    GameObject& o = engine.scene().CreateObject("Box");
    o.tag = tag;
    o.transform().SetPosition(at);
    o.AddComponent<BoxCollider>()->size = size;
    // The box is created between frames, so its pose is pushed to physics here; a shot fired
    // before the next frame would otherwise miss it.
    Physics::SyncTransforms();
    return o;
  }
  // Frames until the zombie is struck: the game time it took.
  double UntilStruck(Zombie& z, double limit = 3) {
    // Health is sampled at the call, so call this right after the shot: damage dealt earlier goes
    // unnoticed. The wait ends at `limit` even without a hit, which is why callers check the
    // health afterwards.
    const float health = z.health;
    return support::StepUntil(
        engine, [&] { return z.health != health; }, limit);
  }

  RangeWeapon* gun = nullptr;
};

TEST_F(RangeWeaponTest, TheDamageLandsWhenTheTrailArrivesNotWhenTheShotIsFired) {
  // The muzzle is at z = 0.5, so the flight is 15 units: 15 / 30 = 0.5 s, give or take three
  // frames for the body's thickness and frame steps.
  Zombie& z = Place({0, 0, 15.5f});
  AimAt(z);
  gun->Shoot();
  EXPECT_EQ(z.health, z.maxHeath) << "decided at once, dealt on arrival";
  EXPECT_EQ(Trails(), 1u);
  const double flight = UntilStruck(z);
  EXPECT_NEAR(flight, 15.0 / 30, 3.0 / 60) << "distance / BulletSpeed";
  EXPECT_EQ(z.health, z.maxHeath - player->damage());
  EXPECT_EQ(Rounds(), 9);
}

TEST_F(RangeWeaponTest, ARayIntoTheGroundOrThePlayerFiresNothingAndTheNextAttemptMayFire) {
  for (const char* tag : {"Ground", "Player"}) {
    SCOPED_TRACE(tag);
    Find("Floor").tag = tag;
    Zombie& z = Place({0, 0, 6});
    Ready();
    const float before = gun->LastShootTime;
    // The point lies below the floor, so the ray meets the floor well short of the zombie at z =
    // 6.
    AimAt(Vec3(0, -0.2f, 3));
    gun->Shoot();
    EXPECT_EQ(Trails(), 0u);
    EXPECT_EQ(gun->LastShootTime, before) << "no timing update";
    EXPECT_EQ(Rounds(), 10);

    // There is no Ready() before this shot on purpose: it can only leave because the refused one
    // did not touch LastShootTime.
    AimAt(z);
    gun->Shoot();
    EXPECT_EQ(Trails(), 1u) << "retries at once";
    EXPECT_EQ(Rounds(), 9);
    // Clears the range for the next tag: the trail needs about 5.5 / 30 = 0.18 s to land, then the
    // zombie is killed and given 4 s. A leftover trail would break the next round's count of 0.
    Run(1);
    z.GetDamage(z.health);
    Run(4);
    inventory->ammo[Weapon::WeaponType::RIFLE] = 10;
  }
}

TEST_F(RangeWeaponTest, TheFlashAndSoundComeOnlyWithAShotThatLeaves) {
  int shots = 0;
  // The event counts shots, not pellets: the volley of four below adds one, and the Shoot after it
  // adds none as no time has passed.
  gun->onShoot.AddListener([&] { ++shots; });
  Zombie& z = Place({0, 0, 6});
  AimAt(Vec3(0, -0.2f, 3));
  Find("Floor").tag = "Ground";
  gun->Shoot();
  gun->ShootMultiple(4);
  EXPECT_EQ(shots, 0) << "refused at the ground";
  AimAt(z);
  gun->ShootMultiple(4);
  gun->Shoot();  // within ShootDelay
  EXPECT_EQ(shots, 1);
}

TEST_F(RangeWeaponTest, OneShotPerShootDelay) {
  gun->ShootDelay = 0.5f;
  Zombie& z = Place({0, 0, 5}, "zombie_tank");
  AimAt(z);
  std::vector<double> shots;
  for (int i = 0; i < 120; ++i) {
    // A shot is recognised by the change of LastShootTime, so refused attempts in between leave no
    // entry. At 60 frames a second the loop lasts 2 s, room for about four shots half a second
    // apart.
    const float last = gun->LastShootTime;
    gun->Shoot();
    if (gun->LastShootTime != last) shots.push_back(Now());
    Frame();
  }
  ASSERT_GE(shots.size(), 3u);
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_GT(shots[i] - shots[i - 1], 0.5 - 1e-4);
}

TEST_F(RangeWeaponTest, AShownModelHoldsFire0_25sAndALoweredOne1_1sBeyondShootDelay) {
  GameObject& barrel = Find("Player/graphics/Hand/Barrel");
  // The barrel is already active from SetUp, so it has to be hidden first for showing it to count
  // as a change.
  barrel.SetActive(false);
  barrel.SetActive(true);
  EXPECT_NEAR(gun->LastShootTime, Now() + 0.25, 1e-3);
  barrel.transform().SetLocalScale(Vec3(0));
  // Showing the barrel took effect at once, but the lowered scale is noticed only when a frame
  // runs. The hold lies in the future, so ShootDelay is counted from its end.
  Frame();
  EXPECT_NEAR(gun->LastShootTime, Now() + 1.1, 1e-3);
}

// One pose of the barrel and whether it may fire. `pitch` is in degrees, negative upwards; `scale`
// is uniform; `volley` picks ShootMultiple, whose scale limit is lower than that of Shoot.
struct Gate {
  const char* name;
  float pitch;
  float scale;
  bool volley;
  bool fires;
};

class AimGate : public RangeWeaponTest, public ::testing::WithParamInterface<Gate> {};

TEST_P(AimGate, PitchAndScaleGates) {
  const Gate& g = GetParam();
  Zombie& z = Place({0, 0, 8});
  AimAt(z);
  GameObject& barrel = Find("Player/graphics/Hand/Barrel");
  // No frame runs between posing the barrel and firing, so the shot is judged by exactly this
  // scale and pitch.
  barrel.transform().SetLocalScale(Vec3(g.scale));
  barrel.transform().SetLocalEulerAngles(Vec3(g.pitch, 0, 0));
  if (g.volley)
    gun->ShootMultiple(1);
  else
    gun->Shoot();
  EXPECT_EQ(Trails(), g.fires ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Gates, AimGate,
                         ::testing::Values(Gate{"Level", 0, 8, false, true},
                                           Gate{"Up19", -19, 8, false, true},
                                           Gate{"Up21", -21, 8, false, false},
                                           Gate{"Down21", 21, 8, false, false},
                                           Gate{"Down19", 19, 8, false, true},
                                           Gate{"ShootBelowScale7", 0, 6.9f, false, false},
                                           Gate{"VolleyAtScale5", 0, 5, true, true},
                                           Gate{"VolleyBelowScale4_5", 0, 4.4f, true, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(RangeWeaponTest, AVolleySpendsOneRoundAndAPelletIntoThePlayerStopsItUnspent) {
  Zombie& z = Place({0, 0, 8}, "zombie_tank");
  AimAt(z);
  gun->ShootMultiple(6);
  EXPECT_EQ(Trails(), 6u);
  EXPECT_EQ(Rounds(), 9);
  Run(1);

  // Pellets spread sideways: those to the right meet a wall tagged as the player.
  Box({1.5f, 1, 3}, {3, 3, 0.2f}, "Player");
  gun->BulletSpread = 0.3f;
  size_t stopped = 0;
  // Fixed seeds make the spreads repeatable. No frame runs inside the loop, so older trails stay
  // and the difference is exactly the pellets that left in this volley.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    Random::InitState(seed);
    Ready();
    const size_t before = Trails();
    gun->ShootMultiple(6);
    if (Trails() - before < 6) ++stopped;
  }
  EXPECT_GT(stopped, 0u);
  // Nine rounds remain after the first volley, and each complete volley takes one more: with 18 of
  // 20 stopped, 9 - 2 = 7.
  EXPECT_EQ(Rounds(), 9 - int(20 - stopped)) << "a stopped volley spends none";
}

TEST_F(RangeWeaponTest, OnePelletHasNoSpread) {
  // The spread is made huge so that any of it leaking into the unspread direction would show.
  gun->BulletSpread = 5;
  AimAt(Vec3(0, 1, 10));
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(gun->GetDirection(false).x, 0, 1e-5);
  bool spread = false;
  // A single draw may fall close to the middle, so one clear deviation in ten is enough.
  for (int i = 0; i < 10; ++i) spread |= std::abs(gun->GetDirection(true).x) > 1e-3;
  EXPECT_TRUE(spread);
  EXPECT_NEAR(gun->GetDirection(true).y, gun->GetDirection(false).y, 1e-5) << "sideways only";

  Zombie& z = Place({0, 0, 8});
  AimAt(z);
  const Vec3 straight = gun->GetDirection(false);
  gun->ShootMultiple(1);
  ASSERT_EQ(Trails(), 1u);
  GameObject& trail = engine.scene().FindObjectsOfType<TrailRenderer>()[0]->gameObject();
  EXPECT_NEAR(glm::dot(trail.transform().forward(), glm::normalize(straight)), 1, 1e-3);
}

TEST_F(RangeWeaponTest, AmmunitionIsSavedAtTheUpgradesChance) {
  Zombie& z = Place({0, 0, 5}, "zombie_tank");
  AimAt(z);
  for (float chance : {0.0f, 0.3f}) {
    // The seed fixes the draws. At a chance of 0.3 about 500 * 0.7 = 350 rounds are spent, and 40
    // is roughly four standard deviations. The 1000 rounds outlast the 500 shots, so the count
    // cannot be cut short by an empty magazine.
    Random::InitState(11);
    player->ammoSaveChance = chance;
    inventory->ammo[Weapon::WeaponType::RIFLE] = 1000;
    for (int i = 0; i < 500; ++i) {
      Ready();
      gun->Shoot();
    }
    const int spent = 1000 - Rounds();
    if (chance == 0)
      EXPECT_EQ(spent, 500);
    else
      EXPECT_NEAR(spent, 350, 40);
  }
}

TEST_F(RangeWeaponTest, ARocketDamagesEveryZombieColliderInItsRadius) {
  gun->explosionRadius = 3;
  // With a certain ricochet, a rocket that could bounce would deal damage twice and fail the exact
  // health checks below.
  player->ricochetChance = 1;
  // The rocket bursts on this box. The zombies at x = -1.2 and 1.2 stand about 1.6 units from it
  // on the ground, inside the radius of 3, and the one at x = 8 well outside.
  Box({0, 1, 8}, {4, 2, 0.5f});
  Zombie& left = Place({-1.2f, 0, 9});
  Zombie& right = Place({1.2f, 0, 9});
  Zombie& away = Place({8, 0, 9});
  AimAt(Vec3(0, 1, 8));
  gun->Shoot();
  Run(1);
  EXPECT_EQ(left.health, left.maxHeath - player->damage());
  EXPECT_EQ(right.health, right.maxHeath - player->damage()) << "and never ricochets";
  EXPECT_EQ(away.health, away.maxHeath);
}

TEST_F(RangeWeaponTest, AMissFlies100UnitsAndDoesNothing) {
  gun->explosionRadius = 3;
  Zombie& z = Place({0, 0, 8});
  AimAt(Vec3(0, 6, 20));  // over every zombie, into the sky
  const uint64_t buzzes = engine.System<Vibration>().vibrations();
  gun->Shoot();
  EXPECT_EQ(Rounds(), 9);
  GameObject& trail = engine.scene().FindObjectsOfType<TrailRenderer>()[0]->gameObject();
  // The reference turns false once the trail is destroyed, so the assertion below guards the
  // access to its position.
  Ref<GameObject> flying(trail);
  // Stops 0.1 s before the end of the flight, when the trail has covered about 97 of its 100
  // units; hence the tolerance of 4.
  Run(100.0 / 30 - 0.1);
  ASSERT_TRUE(flying);
  EXPECT_NEAR(glm::length(flying->transform().position() - Vec3(0, 1, 0.5f)), 100, 4);
  Run(1);
  EXPECT_EQ(z.health, z.maxHeath);
  EXPECT_EQ(engine.System<Vibration>().vibrations(), buzzes) << "a miss never vibrates";
}

TEST_F(RangeWeaponTest, BulletDistanceEndsTheTrailWithoutAHit) {
  // The first zombie is 9.5 units from the muzzle, beyond the limit of 6; the second, at (2, 0,
  // 4), is about 4 away and is hit.
  gun->BulletDistance = 6;
  Zombie& far = Place({0, 0, 10});
  AimAt(far);
  gun->Shoot();
  Run(1.5);
  EXPECT_EQ(far.health, far.maxHeath);
  EXPECT_EQ(Trails(), 0u) << "destroyed at the limit";

  Zombie& near = Place({2, 0, 4});
  AimAt(near);
  Ready();
  gun->Shoot();
  UntilStruck(near);
  EXPECT_EQ(near.health, near.maxHeath - player->damage());
}

// `chains` tells whether the bullet is expected to go on hitting until the zombie falls, rather
// than deal its damage once.
struct Bounce {
  const char* name;
  float chance;
  bool chains;
};

class Ricochets : public RangeWeaponTest, public ::testing::WithParamInterface<Bounce> {};

TEST_P(Ricochets, OntoTheSameZombieAndOnAgain) {
  player->ricochetChance = GetParam().chance;
  Zombie& z = Place({0, 0, 6});
  AimAt(z);
  gun->Shoot();
  Run(2);
  if (GetParam().chains)
    EXPECT_LE(z.health, 0) << "every hop lands on it again until it falls";
  else
    EXPECT_EQ(z.health, z.maxHeath - player->damage());
}

INSTANTIATE_TEST_SUITE_P(Chances, Ricochets,
                         ::testing::Values(Bounce{"Never", 0, false}, Bounce{"Always", 1, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(RangeWeaponTest, AHitOnAWallPieceRicochetsOntoAZombieNearby) {
  player->ricochetChance = 1;
  GameObject& house = engine.scene().CreateObject("House");
  GameObject& piece = Box({0, 1, 6}, {3, 2, 0.3f});
  // The house was not moved from its default pose, so the piece keeps the place that Box() gave to
  // physics.
  piece.transform().SetParent(&house.transform());
  Zombie& z = Place({2, 0, 7});
  // With one point of health left, a single ricochet is enough to kill it.
  z.health = 1;
  AimAt(Vec3(0, 1, 6));
  gun->Shoot();
  Run(1);
  EXPECT_LE(z.health, 0);
}

TEST_F(RangeWeaponTest, TheFlameBurnsEachZombieEnteringItByOne) {
  // Set apart from 1 so that a flame dealing melee damage would take 5 and fail the checks.
  player->meleeDamage = 5;  // not the flame's business
  Zombie& a = Place({-0.3f, 0, 4});
  Zombie& b = Place({0.3f, 0, 4});
  Zombie& out = Place({5, 0, 4});
  GameObject& flame = engine.scene().CreateObject("Flame");
  flame.transform().SetPosition({0, 1, 4});
  auto* volume = flame.AddComponent<SphereCollider>();
  volume->isTrigger = true;
  volume->radius = 0.8f;
  flame.AddComponent<Flame>();
  // Half a second covers many frames inside the volume, yet one point is lost: the burn comes on
  // entering, not on each frame of contact.
  Run(0.5);
  EXPECT_EQ(a.health, a.maxHeath - 1);
  EXPECT_EQ(b.health, b.maxHeath - 1);
  EXPECT_EQ(out.health, out.maxHeath);
}

}  // namespace
}  // namespace armedtest
