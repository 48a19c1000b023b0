// Bullet's process-wide hooks belong to the physics worlds only while one exists.

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// The test only compares which function each hook points at, so what these two return does not
// matter.
bool SomeonesPairTest(const btCollisionShape*, const btCollisionShape*) {
  return true;
}
btScalar SomeonesCombining(const btCollisionObject*, const btCollisionObject*) {
  return 0.5f;
}

// Made without arguments, it is a snapshot, because its initializers read Bullet's globals at that
// moment. Made with arguments, it is a set to install with Set().
struct Hooks {
  btShapePairCallback compound = gCompoundChildShapePairCallback;
  btShapePairCallback compoundCompound = gCompoundCompoundChildShapePairCallback;
  CalculateCombinedCallback friction = gCalculateCombinedFrictionCallback;
  CalculateCombinedCallback restitution = gCalculateCombinedRestitutionCallback;
  bool operator==(const Hooks&) const = default;
  void Set() const {
    gCompoundChildShapePairCallback = compound;
    gCompoundCompoundChildShapePairCallback = compoundCompound;
    gCalculateCombinedFrictionCallback = friction;
    gCalculateCombinedRestitutionCallback = restitution;
  }
};

TEST(BulletHooks, AreTheWorldsWhileOneLivesAndComeBackWhenTheLastGoes) {
  // Taken first and put back at the end, since the hooks are global and would otherwise stay
  // changed for later tests.
  const Hooks bulletsOwn;
  const Hooks someones{&SomeonesPairTest, &SomeonesPairTest, &SomeonesCombining,
                       &SomeonesCombining};
  someones.Set();
  {
    auto first = std::make_unique<PhysicsWorld>();
    // A snapshot while one world lives; making and ending a second world must leave it as it is.
    const Hooks ours;
    EXPECT_NE(ours.compound, someones.compound);
    EXPECT_NE(ours.compoundCompound, someones.compoundCompound);
    EXPECT_NE(ours.friction, someones.friction);
    EXPECT_NE(ours.restitution, someones.restitution);
    { PhysicsWorld second; }
    EXPECT_EQ(Hooks(), ours);  // the first still needs them
  }
  // The last world hands back the hooks it found, which are not Bullet's own defaults here.
  EXPECT_EQ(Hooks(), someones);
  bulletsOwn.Set();
}

}  // namespace
}  // namespace engine
