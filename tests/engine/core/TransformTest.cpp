// Parents, children and poses: where an object is in the world and relative to its parent.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/Probe.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// Builds small hierarchies, mostly around a turned and scaled Base with a Turret on it, and checks
// world poses, local values, parenting, path lookup, sibling order and change stamps. Because Base
// is both turned by 90 degrees and doubled, a missing rotation or scale shows up as a wrong
// number. Vectors are compared here axis by axis, so a failure names the axis; angles are given a
// wider tolerance than positions.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// The members are initialised in the order they are declared, and each needs those before it: the
// scene comes from the engine, and Turret needs Base's transform. The constructor body then sets
// the poses, after the parenting, so Turret's values are local to Base.
class Transforms : public testing::Test {
 protected:
  Transforms() {
    // A base at (10, 0, 0), turned to face +X and twice as large, with a turret on top.
    base.transform().SetLocalPosition(Vec3(10, 0, 0));
    base.transform().SetLocalEulerAngles(Vec3(0, 90, 0));
    base.transform().SetLocalScale(Vec3(2));
    turret.transform().SetLocalPosition(Vec3(0, 1, 1));
  }
  Engine engine;
  Scene& scene = engine.scene();
  GameObject& base = scene.CreateObject("Base");
  GameObject& turret = scene.CreateObject("Turret", &base.transform());
};

TEST_F(Transforms, WorldPoseComposesTheParents) {
  Transform& t = turret.transform();
  // Turret's local (0, 1, 1) is doubled to (0, 2, 2), turned to (2, 2, 0) and moved by Base's (10,
  // 0, 0).
  ExpectNear(t.position(), Vec3(12, 2, 0));  // one up, one forward (now +X), both doubled
  ExpectNear(t.eulerAngles(), Vec3(0, 90, 0), 1e-3f);
  ExpectNear(t.forward(), vec3::right);
  ExpectNear(t.lossyScale(), Vec3(2));
  // A point takes scale, rotation and position: one unit forward becomes two along +X, from 12 to
  // 14.
  ExpectNear(t.TransformPoint(Vec3(0, 0, 1)), Vec3(14, 2, 0));
  ExpectNear(t.InverseTransformPoint(Vec3(14, 2, 0)), Vec3(0, 0, 1));
  // A direction takes the rotation alone, so its length stays 1 under a parent twice as large.
  ExpectNear(t.TransformDirection(vec3::forward), vec3::right);
  ExpectNear(t.InverseTransformDirection(vec3::right), vec3::forward);
}

TEST_F(Transforms, SettingWorldValuesWritesTheMatchingLocalOnes) {
  Transform& t = turret.transform();
  t.SetPosition(Vec3(10, 4, 0));
  // The world offset from Base is (0, 4, 0), and halving it for Base's scale gives 2.
  ExpectNear(t.localPosition(), Vec3(0, 2, 0));
  t.SetEulerAngles(Vec3(0, 180, 0));
  // 180 degrees in the world less Base's 90 leaves 90.
  ExpectNear(t.localEulerAngles(), Vec3(0, 90, 0), 1e-3f);
  t.Translate(vec3::forward);  // along its own forward, which is world -Z
  // The step is one world unit, not two: Base's scale does not stretch a translation.
  ExpectNear(t.position(), Vec3(10, 4, -1));
  t.Translate(vec3::up, true);
  ExpectNear(t.position(), Vec3(10, 5, -1));
}

TEST_F(Transforms, SetParentKeepsTheWorldPoseOrTheLocalValues) {
  GameObject& crate = scene.CreateObject("Crate");
  crate.transform().SetLocalPosition(Vec3(12, 2, 0));
  crate.transform().SetEulerAngles(Vec3(0, 90, 0));
  // Keeps the world pose by default. The offset (2, 2, 0) from Base is turned back to (0, 2, 2)
  // and halved to (0, 1, 1), the rotation cancels to zero, and the local scale has to become a
  // half for the world scale to stay 1.
  crate.transform().SetParent(&base.transform());
  ExpectNear(crate.transform().position(), Vec3(12, 2, 0));
  ExpectNear(crate.transform().localPosition(), Vec3(0, 1, 1));
  ExpectNear(crate.transform().localEulerAngles(), Vec3(0, 0, 0), 1e-3f);
  ExpectNear(crate.transform().lossyScale(), Vec3(1));

  GameObject& sticker = scene.CreateObject("Sticker");
  sticker.transform().SetLocalPosition(Vec3(0, 1, 0));
  // With false the local values stay and the world pose changes: (0, 1, 0) is doubled and added to
  // Base's position, giving (10, 2, 0).
  sticker.transform().SetParent(&base.transform(), false);
  ExpectNear(sticker.transform().localPosition(), Vec3(0, 1, 0));
  ExpectNear(sticker.transform().position(), Vec3(10, 2, 0));

  // A null parent makes it a root again, and the world position is kept.
  sticker.transform().SetParent(nullptr);
  ExpectNear(sticker.transform().position(), Vec3(10, 2, 0));
  EXPECT_THAT(scene.roots(), testing::Contains(&sticker));
}

TEST_F(Transforms, SetParentRefusesToMakeACycle) {
  // Base is already above Turret, so this would close a loop. The call changes nothing, and walks
  // up to the root can still end.
  base.transform().SetParent(&turret.transform());
  EXPECT_EQ(base.transform().parent(), nullptr);
  EXPECT_EQ(turret.transform().parent(), &base.transform());
  turret.transform().SetParent(&turret.transform());
  EXPECT_EQ(turret.transform().parent(), &base.transform());
}

TEST_F(Transforms, PathLookupWalksNamesFromTheRootOrATransform) {
  GameObject& barrel = scene.CreateObject("Barrel", &turret.transform());
  EXPECT_EQ(scene.Find("Base/Turret/Barrel"), &barrel);
  EXPECT_EQ(scene.Find("Base"), &base);
  EXPECT_EQ(base.transform().Find("Turret/Barrel"), &barrel.transform());
  // Each ".." climbs one parent: Barrel to Turret, then Turret to Base.
  EXPECT_EQ(barrel.transform().Find("../.."), &base.transform());
  EXPECT_EQ(scene.Find("Base/Barrel"), nullptr);
  EXPECT_EQ(scene.Find("Turret"), nullptr);  // not a root
  EXPECT_EQ(scene.Find(""), nullptr);
  EXPECT_EQ(&barrel.transform().root(), &base.transform());
  EXPECT_TRUE(barrel.transform().IsChildOf(base.transform()));
}

TEST_F(Transforms, PathLookupTriesEveryRootOfTheSameName) {
  // Two roots now share a name, and the fixture's Base has no such child. The lookup must go on to
  // the next root instead of giving up when one fails further down the path.
  GameObject& second = scene.CreateObject("Base");
  GameObject& only = scene.CreateObject("OnlyHere", &second.transform());
  EXPECT_EQ(scene.Find("Base/OnlyHere"), &only);
}

TEST_F(Transforms, ChildrenKeepTheirSiblingOrder) {
  GameObject& a = scene.CreateObject("A", &base.transform());
  GameObject& b = scene.CreateObject("B", &base.transform());
  auto names = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < base.childCount(); ++i) out.push_back(base.childObject(i).name);
    return out;
  };
  EXPECT_THAT(names(), testing::ElementsAre("Turret", "A", "B"));
  b.transform().SetAsFirstSibling();
  EXPECT_THAT(names(), testing::ElementsAre("B", "Turret", "A"));
  turret.transform().SetAsLastSibling();
  EXPECT_THAT(names(), testing::ElementsAre("B", "A", "Turret"));
  // An index past the end is clamped to the last place, which is 2 with three children.
  a.transform().SetSiblingIndex(99);
  EXPECT_THAT(names(), testing::ElementsAre("B", "Turret", "A"));
  EXPECT_EQ(a.transform().GetSiblingIndex(), 2);
}

TEST_F(Transforms, LookAtAndRotate) {
  GameObject& eye = scene.CreateObject("Eye");
  eye.transform().LookAt(Vec3(0, 0, -5));
  ExpectNear(eye.transform().forward(), vec3::back);
  // From a point to itself there is no direction, so the rotation is left as it was.
  eye.transform().LookAt(Vec3(0));  // at itself: unchanged
  ExpectNear(eye.transform().forward(), vec3::back);
  // Turning adds to the present facing: from -Z, a further 90 degrees about Y points it to -X.
  eye.transform().Rotate(Vec3(0, 90, 0));
  ExpectNear(eye.transform().forward(), vec3::left);
}

TEST_F(Transforms, EveryComponentReachesItsOwnObjectsTransform) {
  auto* onTurret = turret.AddComponent<coretest::Probe>();
  // Cloned while Turret holds a Probe, so the copied Probe must refer to the clone's transform and
  // not to the original's. Turret is then detached and given a second Probe, to cover components
  // added before and after a change of parent.
  GameObject& clone = scene.Instantiate(base);
  GameObject& cloneTurret = clone.transform().GetChild(0)->gameObject();
  turret.transform().SetParent(nullptr);
  auto* later = turret.AddComponent<coretest::Probe>();
  for (GameObject* o : {&base, &turret, &clone, &cloneTurret})
    for (auto& c : o->components()) EXPECT_EQ(&c->transform(), &o->transform()) << o->name;
  EXPECT_EQ(&onTurret->transform(), &turret.transform());
  EXPECT_EQ(&later->transform(), &turret.transform());
  ASSERT_NE(cloneTurret.GetComponent<coretest::Probe>(), nullptr);
  EXPECT_EQ(&cloneTurret.GetComponent<coretest::Probe>()->transform(), &cloneTurret.transform());
}

TEST_F(Transforms, MirroredParentsKeepTheirSignWhenReparenting) {
  GameObject& mirror = scene.CreateObject("Mirror");
  mirror.transform().SetLocalScale(Vec3(-1, 1, 1));
  GameObject& item = scene.CreateObject("Item");
  item.transform().SetLocalPosition(Vec3(3, 0, 0));
  // To stay at world x = 3 under a scale of -1, the item needs local x = -3 and local x scale =
  // -1, as -1 times -1 is 1. Working the scale out from lengths alone would lose the sign and
  // leave a world scale of -1.
  item.transform().SetParent(&mirror.transform());
  ExpectNear(item.transform().position(), Vec3(3, 0, 0));
  ExpectNear(item.transform().lossyScale(), Vec3(1));
}

// Each change stamps its own transform with the clock, so that whoever keeps what it worked
// out from transforms can tell, from a transform up to its root, whether to look again.
TEST_F(Transforms, ChangesStampTheirOwnTransformOnly) {
  GameObject& barrel = scene.CreateObject("Barrel", &turret.transform());
  // Same order as the flags in each case, which are read by index below.
  Transform* all[] = {&base.transform(), &turret.transform(), &barrel.transform()};
  using Change = void (*)(Transform & base, Transform & turret, Transform & barrel);
  struct Case {
    const char* what;
    Change change;
    // Left empty, a set of flags is false throughout. Taking a new parent counts as a rescale as
    // well, since the world scale depends on the parent.
    bool changed[3], rescaled[3];  // base, turret, barrel
  } cases[] = {
      {"nothing", [](Transform&, Transform&, Transform&) {}, {}, {}},
      {"turret moved",
       [](Transform&, Transform& t, Transform&) {
         t.SetLocalPosition({1, 0, 0});
       },
       {false, true, false},
       {}},
      {"turret placed in the world",
       [](Transform&, Transform& t, Transform&) {
         t.SetPosition({0, 5, 0});
       },
       {false, true, false},
       {}},
      {"base turned",
       [](Transform& b, Transform&, Transform&) {
         b.Rotate({0, 10, 0});
       },
       {true, false, false},
       {}},
      {"barrel turned in the world",
       [](Transform&, Transform&, Transform& r) { r.SetRotation(Euler(0, 45, 0)); },
       {false, false, true},
       {}},
      {"barrel aimed",
       [](Transform&, Transform&, Transform& r) {
         r.LookAt({0, 0, 50});
       },
       {false, false, true},
       {}},
      {"base scaled",
       [](Transform& b, Transform&, Transform&) { b.SetLocalScale(Vec3(3)); },
       {true, false, false},
       {true, false, false}},
      {"turret taken off, keeping its local values",
       [](Transform&, Transform& t, Transform&) { t.SetParent(nullptr, false); },
       {false, true, false},
       {false, true, false}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Puts Turret back under Base in case an earlier change took it off. This has to come before
    // the clock is read, or its own stamp would count as part of the change under test.
    turret.transform().SetParent(&base.transform(), false);
    const uint64_t look = Transform::Tick();
    k.change(base.transform(), turret.transform(), barrel.transform());
    for (size_t i = 0; i < std::size(all); ++i) {
      // Turning Base moves Turret and Barrel in the world but stamps Base alone. A reader that
      // depends on a world pose must therefore compare the stamps of the transform and of each
      // parent above it.
      EXPECT_EQ(all[i]->changedAt() > look, k.changed[i]) << all[i]->gameObject().name;
      EXPECT_EQ(all[i]->rescaledAt() > look, k.rescaled[i]) << all[i]->gameObject().name;
    }
  }
  // A transform made after a look counts as changed for it.
  const uint64_t look = Transform::Tick();
  Transform& fresh = scene.CreateObject("Fresh").transform();
  EXPECT_GT(fresh.changedAt(), look);
  EXPECT_GT(fresh.rescaledAt(), look);
}

}  // namespace
