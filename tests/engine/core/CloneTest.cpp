// Cloning an object tree: every reflected field comes along, and references into the tree
// point into the clone while references out of it stay.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Loadable.h"
#include "engine/core/Probe.h"

using namespace engine;
using coretest::Mover;

namespace {

// Builds a small tree whose references point both inside and outside it, clones it with
// Instantiate, and compares the clone with the original. The constructor wires the turret, its
// barrel and their movers to each other and to a player outside the tree. Tests then read the
// clone's fields and references directly, without running a frame, so what they see is the state
// Instantiate itself leaves.
class Cloning : public testing::Test {
 protected:
  // The members declared below are initialised before this body runs, so it can link objects that
  // already exist.
  Cloning() {
    // A turret with a barrel, aiming at a player outside its tree.
    turret.tag = "Enemy";
    turret.layer = 6;
    turret.transform().SetLocalPosition(Vec3(1, 0, 0));
    barrel.transform().SetLocalPosition(Vec3(0, 1, 0));
    mover.speed = 3;
    mover.label = "turret";
    mover.mode = coretest::Mode::FAST;
    mover.path = {1, 2, 3};
    // One entry refers into the tree and one out of it, to test both outcomes inside a list of
    // structs.
    mover.loot = {{"Shell", 4, Ref<GameObject>(barrel)}, {"Badge", 1, Ref<GameObject>(player)}};
    mover.target = &player;
    mover.buddy = &barrelMover;
    mover.anchor = &barrel.transform();
    // A reference to the root of its own tree, which must come out as the clone's root.
    mover.prefab = &turret;
    barrelMover.target = &turret;
    barrelMover.buddy = &mover;
    // Disabled so that a test can tell a copied enabled state from the default one.
    barrelMover.SetEnabled(false);
  }
  // Must stay the first member: the ones below are created from its scene, in the order they are
  // declared.
  Engine engine;
  GameObject& player = engine.scene().CreateObject("Player");
  GameObject& turret = engine.scene().CreateObject("Turret");
  GameObject& barrel = engine.scene().CreateObject("Barrel", &turret.transform());
  Mover& mover = *turret.AddComponent<Mover>();
  Mover& barrelMover = *barrel.AddComponent<Mover>();
};

TEST_F(Cloning, CopiesTheObjectsAndEveryField) {
  GameObject& copy = Instantiate(turret);
  EXPECT_NE(&copy, &turret);
  EXPECT_EQ(copy.name, "Turret");
  EXPECT_EQ(copy.tag, "Enemy");
  EXPECT_EQ(copy.layer, 6);
  EXPECT_EQ(copy.transform().localPosition(), Vec3(1, 0, 0));
  ASSERT_EQ(copy.childCount(), 1);
  EXPECT_EQ(copy.childObject(0).transform().localPosition(), Vec3(0, 1, 0));

  Mover& m = *copy.GetComponent<Mover>();
  EXPECT_FLOAT_EQ(m.speed, 3);
  EXPECT_FLOAT_EQ(m.speedAtAwake, 3);  // copied before the clone's creation call
  EXPECT_EQ(m.label, "turret");
  EXPECT_EQ(m.mode, coretest::Mode::FAST);
  EXPECT_THAT(m.path, testing::ElementsAre(1, 2, 3));
  EXPECT_FALSE(copy.childObject(0).GetComponent<Mover>()->enabled());
}

TEST_F(Cloning, ReferencesIntoTheTreePointIntoTheCloneAndOthersStay) {
  GameObject& copy = Instantiate(turret);
  GameObject& copyBarrel = copy.childObject(0);
  Mover& m = *copy.GetComponent<Mover>();
  Mover& b = *copyBarrel.GetComponent<Mover>();

  EXPECT_EQ(m.target.Get(), &player);  // outside: unchanged
  EXPECT_EQ(m.buddy.Get(), &b);
  EXPECT_EQ(m.anchor.Get(), &copyBarrel.transform());
  // The root counts as part of the tree, so a reference to it is redirected like one to a child.
  EXPECT_EQ(m.prefab.Get(), &copy);
  EXPECT_EQ(m.loot[0].spot.Get(), &copyBarrel);  // inside a list of structs too
  EXPECT_EQ(m.loot[1].spot.Get(), &player);
  EXPECT_EQ(b.target.Get(), &copy);
  EXPECT_EQ(b.buddy.Get(), &m);
  // The original is untouched.
  EXPECT_EQ(mover.buddy.Get(), &barrelMover);
  EXPECT_EQ(mover.loot[0].spot.Get(), &barrel);
}

TEST_F(Cloning, PlacesTheCloneWhereAsked) {
  GameObject& holder = engine.scene().CreateObject("Holder");
  holder.transform().SetLocalPosition(Vec3(0, 0, 5));
  GameObject& copy = Instantiate(turret, Vec3(2, 0, 0), Euler(0, 90, 0), &holder.transform());
  EXPECT_EQ(copy.transform().parent(), &holder.transform());
  // The position is in world space: under a holder at z = 5, taking it as local would put the
  // clone at (2, 0, 5). It also replaces the turret's own (1, 0, 0).
  EXPECT_NEAR(glm::length(copy.transform().position() - Vec3(2, 0, 0)), 0, 1e-5f);
  EXPECT_NEAR(copy.transform().eulerAngles().y, 90, 1e-3f);
}

TEST_F(Cloning, AnInactiveOriginalGivesAnInactiveCloneThatWakesLater) {
  GameObject& spare = engine.scene().CreateObject("Spare");
  spare.AddComponent<coretest::Probe>();
  spare.SetActive(false);
  // Drops the calls the original made while it was active, so that what follows belongs to the
  // clone.
  coretest::Probe::journal.clear();
  GameObject& copy = Instantiate(spare);
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_TRUE(coretest::Probe::journal.empty());
  copy.SetActive(true);
  EXPECT_THAT(coretest::Probe::journal, testing::ElementsAre("Spare.Awake", "Spare.OnEnable"));
}

TEST_F(Cloning, DestroyedChildrenAreNotCloned) {
  GameObject& doomed = engine.scene().CreateObject("Doomed", &turret.transform());
  Destroy(doomed);
  GameObject& copy = Instantiate(turret);
  // No frame has run since Destroy, so the doomed child is only marked, yet the clone holds the
  // barrel alone.
  EXPECT_EQ(copy.childCount(), 1);
  EXPECT_EQ(copy.transform().Find("Doomed"), nullptr);
}

}  // namespace
