// Specials and grenades: a use starts the special's throw animation and its cooldown, the throw
// frame launches a grenade from the hand and spends a unit, the last unit takes the special
// off, and a grenade bursts on the first solid thing it touches, hurting every zombie collider
// in its radius.

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/CameraShake.h"
#include "engine/platform/Vibration.h"
#include "game/combat/ArmedWorld.h"
#include "game/combat/Grenade.h"
#include "game/combat/SpecialWeapon.h"
#include "game/combat/Throwable.h"
#include "game/items/ItemSpecial.h"

namespace armedtest {
namespace {

// Drives a special from the button press to the burst, stepping the world and reading the outcome
// off the inventory count, the button text and the objects in the scene. Carry has to come before
// a use, since it both gives the units and selects the special. UseSpecial then starts the
// animation, and the two listeners joined in SetUp pass the start of the use and the throw on to
// the hand. Tests about the blast itself skip all that with Drop, which sets damage and radius
// directly. This constant is both the special's cooldown and the measure for the waits.
constexpr double kCooldown = 1.5;

// The grenade special carries the shipped throw animation and a throwable in the hand.
class SpecialWeaponTest : public ArmedWorld {
 protected:
  void SetUp() override {
    ArmedWorld::SetUp();
    grenade = Find("Player/Weapons/Grenade").GetComponent<SpecialWeapon>();
    grenade->controller =
        engine.System<AssetDatabase>().Load<AnimatorController>("anim/player_grenade.json");
    grenade->useCooldown = float(kCooldown);
    GameObject& hand = engine.scene().CreateObject("Throw");
    hand.transform().SetParent(&Find("Player/graphics/Hand").transform(), false);
    throwable = hand.AddComponent<Throwable>();
    throwable->projectile = engine.System<AssetDatabase>().LoadTemplate("grenade");
    throwable->projectilePreview = engine.System<AssetDatabase>().LoadTemplate("grenade_preview");
    throwable->special = grenade;
    throwable->throwForce = 4;
    throwable->throwUpwardForce = 2;
    // The start of a use puts the preview in the hand and the throw frame launches the real
    // grenade. The first runs inside UseSpecial, so a test can look for the preview without
    // stepping a frame.
    grenade->onStartUse.AddListener([this] { throwable->Init(); });
    grenade->onUse.AddListener([this] { throwable->Use(); });
    Frame();
  }
  // Adds the units before selecting. Id 1 is the grenade's key in specialsCount too, so another id
  // here would leave Grenades() reading the wrong entry.
  void Carry(int grenades) {
    inventory->Add(Asset("items/grenade.json"), grenades);
    manager->SelectSpecial(1);
  }
  // at() throws when there is no entry, so a test can't mistake a special that was never added for
  // one that has run out.
  int Grenades() { return inventory->specialsCount.at(1); }
  size_t Flying() { return engine.scene().FindObjectsOfType<Grenade>().size(); }
  // Looks at root objects alone, so a burst parented under something else would not be counted.
  size_t Explosions() {
    size_t n = 0;
    for (GameObject* root : engine.scene().roots()) n += root->name == "Explosion";
    return n;
  }
  // A grenade dropped from rest at `at`.
  Grenade& Drop(const Vec3& at, int damage, float radius) {
    GameObject& o = engine.scene().Instantiate(
        engine.System<AssetDatabase>().LoadTemplate("grenade"), at, Identity());
    auto* g = o.GetComponent<Grenade>();
    // Both fields are set before the world steps again, so the burst uses these numbers and not
    // the template's.
    g->damage = damage;
    g->radius = radius;
    return *g;
  }

  SpecialWeapon* grenade = nullptr;
  Throwable* throwable = nullptr;
};

TEST_F(SpecialWeaponTest, TheLastGrenadeReadsX0TakesTheSpecialOffAndTheButtonThenDoesNothing) {
  Carry(1);
  EXPECT_TRUE(SpecialButtonShown());
  EXPECT_EQ(SpecialsLeft().text, "x1");
  player->UseSpecial();
  EXPECT_EQ(controller->anim->controller, grenade->controller);
  EXPECT_TRUE(controller->isUsingSpecial);
  EXPECT_TRUE(throwable->previewProj) << "the grenade shows in the hand";
  // The launch waits for the animation's throw frame, so the test steps until a grenade exists.
  // The checks below then hold at that very moment: the preview goes, the unit is spent and the
  // special comes off together.
  support::StepUntil(
      engine, [&] { return Flying() == 1; }, 1.5);

  EXPECT_FALSE(throwable->previewProj);
  EXPECT_EQ(Grenades(), 0);
  EXPECT_EQ(SpecialsLeft().text, "x0");
  EXPECT_FALSE(SpecialButtonShown());
  // Taking the special off selects entry 0 of the table, an object of its own and not a null
  // pointer.
  EXPECT_EQ(player->special.Get(), manager->specials[0].Get()) << "the empty choice";
  EXPECT_FALSE(manager->specialSelected);

  // Waits out the cooldown first, so that the second press fails for want of a grenade and not
  // because the special is still recovering.
  Run(kCooldown);
  player->UseSpecial();
  Run(1.5);
  EXPECT_EQ(Grenades(), 0) << "nothing more is thrown";
  EXPECT_FALSE(controller->isUsingSpecial);
  EXPECT_EQ(controller->anim->controller, WeaponAt("Machete").controller);
}

TEST_F(SpecialWeaponTest, TwoPressesWithinTheCooldownThrowOnceAndTheNextAfterItThrowsAgain) {
  Carry(5);
  player->UseSpecial();
  Run(0.3);
  player->UseSpecial();
  EXPECT_FALSE(grenade->readyToUse);
  // Brings the time since the first press to 0.3 + 1.25 = 1.55 s, just past the 1.5 s cooldown.
  // Had the second press restarted it, it would run until 1.8 s and readyToUse would still be
  // false.
  Run(kCooldown - 0.3 + 0.05);
  EXPECT_EQ(Grenades(), 4);
  EXPECT_EQ(SpecialsLeft().text, "x4");
  EXPECT_TRUE(grenade->readyToUse);

  player->UseSpecial();
  Run(1);
  EXPECT_EQ(Grenades(), 3);
}

TEST_F(SpecialWeaponTest, TheReloadShadeEmptiesOverTheCooldown) {
  Carry(2);
  Transform& shade = Find("Canvas/Special Group/Frame/Reload").transform();
  player->UseSpecial();
  Frame();
  // The height is the share of the cooldown still to run: near 1 after a frame, about 0.5 after
  // 0.75 s. The tolerance absorbs the frame already spent.
  EXPECT_NEAR(shade.localScale().y, 1, 0.05);
  Run(kCooldown / 2);
  EXPECT_NEAR(shade.localScale().y, 0.5, 0.1);
  Run(kCooldown / 2 + 0.05);
  // Compared exactly, because the shade has to rest at zero once the time is over and not run on
  // below it.
  EXPECT_EQ(shade.localScale().y, 0);
  EXPECT_EQ(shade.localScale().x, 1) << "only its height runs down";
}

TEST_F(SpecialWeaponTest, ASpecialWithNoUnitLeftThrowsNothing) {
  Carry(0);
  player->UseSpecial();
  Run(1);
  // Zero has to stay zero: a use that spent first and checked later would leave -1 here.
  EXPECT_EQ(Grenades(), 0);
  EXPECT_EQ(Flying(), 0u);
  EXPECT_FALSE(controller->isUsingSpecial);
}

TEST_F(SpecialWeaponTest, PickedUpGrenadesShowOnTheButtonAtOnce) {
  Carry(1);
  // No frame runs between this and the check, so adding must refresh the text itself.
  inventory->Add(Asset("items/grenade.json"), 2);
  EXPECT_EQ(SpecialsLeft().text, "x3");
}

TEST_F(SpecialWeaponTest, TheThrowLeavesForwardAndUpFromTheHandAndMissesTheThrower) {
  Carry(2);
  player->UseSpecial();
  support::StepUntil(
      engine, [&] { return Flying() == 1; }, 1.5);
  Grenade& g = *engine.scene().FindObjectsOfType<Grenade>()[0];
  const Vec3 v = g.GetComponent<Rigidbody>()->velocity();
  EXPECT_GT(v.z, 3) << "along the character's facing";
  EXPECT_GT(v.y, 0.5f);
  // A grenade bursts on the first solid thing it touches and starts at the hand, so without this
  // ignored pair it could go off against the thrower.
  EXPECT_TRUE(
      Physics::World().GetIgnoreCollision(*g.GetComponent<Collider>(), *controller->collider));
  // Copied now, because the burst destroys the grenade and leaves g dangling.
  const Vec3 from = g.transform().position();
  support::StepUntil(
      engine, [&] { return Flying() == 0; }, 3);
  EXPECT_EQ(Explosions(), 1u) << "it flew clear of the thrower and burst on the floor";
  EXPECT_GT(engine.scene().Find("Explosion")->transform().position().z, from.z + 1);
}

TEST_F(SpecialWeaponTest, AGrenadeOnBareGroundBurstsThereOnceWithAShakeAndABuzz) {
  // Counted from here, so any buzz from setting up the world does not matter.
  const auto buzzes = engine.System<Vibration>().vibrations();
  Drop({3, 1, 3}, 3, 4);
  support::StepUntil(
      engine, [&] { return Flying() == 0; }, 2);
  EXPECT_EQ(Explosions(), 1u);
  const Vec3 at = engine.scene().Find("Explosion")->transform().position();
  EXPECT_NEAR(at.x, 3, 0.05);
  EXPECT_NEAR(at.z, 3, 0.05);
  EXPECT_LT(at.y, 0.3f) << "on the floor, not in the air";
  EXPECT_EQ(engine.System<CameraShake>().shakeCount(), 1u);
  EXPECT_EQ(engine.System<Vibration>().vibrations(), buzzes + 1);
  EXPECT_EQ(engine.System<Vibration>().lastMilliseconds(), 20);
}

TEST_F(SpecialWeaponTest, TheBlastDealsDamageAndTheRangedBonusOncePerColliderInItsRadius) {
  player->rangeDamage = 2;
  // Two zombies stand 2 m from the drop and the third 8 m away, against a radius of 4.
  Zombie& near = Place({2, 0, 0}, "zombie_tank");
  Zombie& twoColliders = Place({-2, 0, 0}, "zombie_tank");
  Zombie& far = Place({0, 0, 8}, "zombie_tank");
  GameObject& extra = engine.scene().CreateObject("Second Hitbox");
  extra.layer = 6;
  // The second collider sits on a child object, so the blast has to find the zombie above it.
  // Damage goes by collider: 3 + 2 for each of the two makes 10, and a hitbox added to a zombie
  // raises what a blast does to it.
  extra.transform().SetParent(&twoColliders.transform(), false);
  extra.transform().SetLocalPosition(Vec3(0, 1, 0));
  extra.AddComponent<CapsuleCollider>();
  // Hands the new positions to physics before anything falls or is searched for.
  Physics::SyncTransforms();

  Drop({0, 0.6f, 0}, 3, 4);
  support::StepUntil(
      engine, [&] { return Flying() == 0; }, 2);
  EXPECT_EQ(near.maxHeath - near.health, 5) << "3 of the grenade and 2 of the bonus";
  EXPECT_EQ(twoColliders.maxHeath - twoColliders.health, 10);
  EXPECT_EQ(far.health, far.maxHeath);
}

TEST_F(SpecialWeaponTest, TheHeldWeaponHoldsItsFireDuringAUseAndStrikesAgainAfterIt) {
  throwable->projectile = nullptr;  // only the held weapon strikes here
  Zombie& z = Place({0, 0, 1.3f}, "zombie_tank");
  support::StepUntil(
      engine, [&] { return z.health < z.maxHeath; }, 3);
  Carry(3);
  // The next swing starts, and the special cuts it short before its blow.
  support::StepUntil(
      engine, [&] { return Blade().attacking && Blade().LastHitTime > Now() - 0.05; }, 3);
  player->UseSpecial();
  // Read after the use has begun, so the blow that ended the first wait is already in it.
  const float health = z.health;
  // Stops at 1.4 s, inside the cooldown. The interrupted swing still counts as attacking, which
  // keeps the weapon from starting another.
  Run(kCooldown - 0.1);
  EXPECT_EQ(z.health, health) << "no blow while the special's animation runs";
  EXPECT_TRUE(Blade().attacking);

  // Reaches 1.55 s, past the end of the cooldown, where the swing is released and the machete's
  // animations return.
  Run(0.15);
  EXPECT_FALSE(Blade().attacking) << "the cooldown's end frees the swing";
  EXPECT_EQ(controller->anim->controller, WeaponAt("Machete").controller);
  support::StepUntil(
      engine, [&] { return z.health < health; }, 3);
}

}  // namespace
}  // namespace armedtest
