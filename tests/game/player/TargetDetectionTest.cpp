// Target detection as the player sees it: the nearest zombie in reach becomes the target, the
// weapon rises and the upper body turns to it; nothing in reach lowers the weapon; a pose
// change holds the target for 0.9 s; the fire button aims straight ahead; the weapon button
// draws and puts away.

#include <gtest/gtest.h>

#include "engine/anim/MultiAimConstraint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/ArmedWorld.h"

namespace armedtest {
namespace {

class TargetDetectionTest : public ArmedWorld {
 protected:
  void SetUp() override {
    ArmedWorld::SetUp();
    Frame();  // the machete is selected and drawn
    ASSERT_TRUE(controller->weaponReady);
    model = &Find("Player/graphics/Hand/Blade").transform();
  }
  // Held where it is put, off the navigation mesh and out of physics.
  Zombie& Pinned(const Vec3& at, const std::string& kind = "zombie_common") {
    Zombie& z = Place(at, kind);
    z.GetComponent<NavMeshAgent>()->SetEnabled(false);
    z.GetComponent<Rigidbody>()->isKinematic = true;
    Move(z, at);
    return z;
  }
  Transform* Hit(Zombie& z) { return &z.col->transform(); }
  // With nothing in reach the weapon is lowered again every 0.9 s, each time a new hold: a
  // zombie coming into reach is taken within that.
  void RunUntilTarget() {
    for (int i = 0; i < 60 && !controller->target; ++i) Frame();
  }
  // The fire button's part of a frame: held, it aims at the point ahead when nothing is aimed.
  void FireFrame(bool held) {
    controller->isShooting = held;
    if (held && !controller->target) controller->target = controller->forwardObject;
    Frame();
  }
  bool Raised() { return model->localPosition() == WeaponAt("Machete").fightingPosition; }
  bool Lowered() { return model->localPosition() == WeaponAt("Machete").idlePosition; }

  Transform* model = nullptr;
};

TEST_F(TargetDetectionTest, TheNearestZombieWithinTheWeaponsReachIsTheTarget) {
  Zombie& near = Pinned({0, 0, 4});
  Pinned({0, 0, -6});
  Frame();
  EXPECT_EQ(controller->target.Get(), nullptr) << "a melee weapon reaches 3";

  WeaponAt("Rifle").Select();  // a ranged weapon sees visionDistance, 10
  Run(1);
  EXPECT_EQ(controller->target.Get(), Hit(near));
  EXPECT_EQ(controller->backFix->source.Get(), Hit(near)) << "the upper body turns to it";
  EXPECT_TRUE(controller->anim->GetBool("hasTarget"));
}

TEST_F(TargetDetectionTest, AZombieMoreThan1_2AboveOrBelowIsNeverTargeted) {
  Zombie& roof = Pinned({0, 1.5f, 1.5f});
  Run(2);
  EXPECT_EQ(controller->target.Get(), nullptr) << "on a roof, however close";
  Move(roof, {0, 1.1f, 1.5f});
  Run(1);
  EXPECT_EQ(controller->target.Get(), Hit(roof)) << "a step up is still in reach";
}

TEST_F(TargetDetectionTest, APoseChangeHoldsTheTargetFor0_9Seconds) {
  Zombie& z = Pinned({0, 0, 2});
  RunUntilTarget();
  ASSERT_EQ(controller->target.Get(), Hit(z));
  EXPECT_TRUE(Raised());
  EXPECT_FLOAT_EQ(controller->toTargetChange, 0.9f);

  Move(z, {0, 0, 15});
  Run(1);  // the hold runs out, the weapon goes down and a new hold begins
  EXPECT_EQ(controller->target.Get(), nullptr);
  EXPECT_TRUE(Lowered());
  Move(z, {0, 0, 2});
  Run(0.8);
  EXPECT_EQ(controller->target.Get(), nullptr) << "still held after lowering";
  Run(0.2);
  EXPECT_EQ(controller->target.Get(), Hit(z));
}

TEST_F(TargetDetectionTest, TheFireButtonAimsAheadAndRaisesAHiddenWeaponWithoutAHold) {
  Run(1);  // the weapon has grown to its scale
  model->SetLocalScale(Vec3(0));
  model->SetLocalPosition(WeaponAt("Machete").idlePosition);
  controller->toTargetChange = 0;
  FireFrame(true);
  FireFrame(true);
  EXPECT_EQ(controller->target.Get(), controller->forwardObject.Get());
  EXPECT_TRUE(model->gameObject().activeSelf());
  EXPECT_TRUE(Raised());
  EXPECT_FLOAT_EQ(controller->toTargetChange, 0) << "no hold while aiming ahead";

  Zombie& z = Pinned({1, 0, 1.5f});
  FireFrame(true);
  EXPECT_EQ(controller->target.Get(), Hit(z)) << "a zombie in reach takes over at once";
}

TEST_F(TargetDetectionTest, ReleasingTheFireButtonLowersTheWeaponAndDropsTheAimAtOnce) {
  Run(1);
  controller->toTargetChange = 0;
  FireFrame(true);
  ASSERT_EQ(controller->target.Get(), controller->forwardObject.Get());
  model->SetLocalPosition(WeaponAt("Machete").fightingPosition);
  FireFrame(false);
  EXPECT_EQ(controller->target.Get(), nullptr);
  EXPECT_TRUE(Lowered());
}

TEST_F(TargetDetectionTest, TheWeaponButtonTwiceLeavesWeaponAndButtonAsTheyWere) {
  const Color before = WeaponButton().color;
  controller->ActivateWeapon();
  EXPECT_FALSE(controller->weaponReady);
  EXPECT_FLOAT_EQ(WeaponButton().color.a, 81 / 255.0f);
  controller->ActivateWeapon();
  EXPECT_TRUE(controller->weaponReady);
  EXPECT_FLOAT_EQ(WeaponButton().color.a, 190 / 255.0f);
  EXPECT_EQ(WeaponButton().color.r, before.r);
  Run(0.5);
  EXPECT_EQ(model->localScale(), WeaponAt("Machete").scale);
}

TEST_F(TargetDetectionTest, PutAwayTheWeaponShrinksAndNothingIsTargeted) {
  Pinned({0, 0, 2});
  RunUntilTarget();
  controller->ActivateWeapon();
  Run(0.5);
  EXPECT_EQ(model->localScale(), Vec3(0));
  EXPECT_EQ(controller->target.Get(), nullptr);
  EXPECT_FALSE(controller->anim->GetBool("hasTarget"));
}

TEST_F(TargetDetectionTest, ATargetsDeathClearsTheAimAndTheHoldThoughItsColliderIsAChild) {
  Zombie& z = Pinned({0, 0, 2});
  RunUntilTarget();
  ASSERT_EQ(controller->target.Get(), Hit(z));
  ASSERT_NE(Hit(z), &z.transform());
  z.GetDamage(100);
  EXPECT_EQ(controller->target.Get(), nullptr);
  EXPECT_FLOAT_EQ(controller->toTargetChange, 0);
}

TEST_F(TargetDetectionTest, WithATargetTheDrawnWeaponAttacksOnItsOwnUntilTheZombieFalls) {
  Zombie& z = Pinned({0, 0, 1.5f});
  int frames = 0;
  while (z.health > 0 && frames++ < 10 * 60) Frame();
  EXPECT_LE(z.health, 0) << "ten seconds beside a zombie and it still stands";
}

}  // namespace
}  // namespace armedtest
