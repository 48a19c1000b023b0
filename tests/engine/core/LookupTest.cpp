// A look by type finds what dynamic_cast would: the type, its subtypes and the interfaces a
// component has, never a sibling type, asked first and again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace engine {
namespace {

struct Hittable {
  virtual ~Hittable() = default;
};
struct Body : Component {};
struct Heavy : Body {};
struct Target : Component, Hittable {};
struct Crate : Heavy, Hittable {};

TEST(Lookup, FindsTheTypeItsSubtypesAndItsInterfacesOnly) {
  Engine engine;
  GameObject& o = engine.scene().CreateObject("Thing");
  Target& target = *o.AddComponent<Target>();
  Heavy& heavy = *o.AddComponent<Heavy>();
  Crate& crate = *o.AddComponent<Crate>();
  for (int round = 0; round < 2; ++round) {  // the second round asks what the first learned
    EXPECT_EQ(o.GetComponent<Body>(), &heavy);
    EXPECT_EQ(o.GetComponent<Heavy>(), &heavy);
    EXPECT_EQ(o.GetComponent<Crate>(), &crate);
    EXPECT_EQ(o.GetComponent<Target>(), &target);
    EXPECT_EQ(o.GetComponent<Hittable>(), static_cast<Hittable*>(&target));
    EXPECT_THAT(o.GetComponents<Body>(), ::testing::ElementsAre(&heavy, &crate));
    EXPECT_THAT(
        o.GetComponents<Hittable>(),
        ::testing::ElementsAre(static_cast<Hittable*>(&target), static_cast<Hittable*>(&crate)));
    EXPECT_EQ(o.GetComponents<Component>().size(), 4u) << "the Transform too";
  }
  GameObject& bare = engine.scene().CreateObject("Bare");
  EXPECT_EQ(bare.GetComponent<Body>(), nullptr);
  EXPECT_EQ(bare.GetComponent<Hittable>(), nullptr);
}

// Many types asked of one kind: what is learned stays right as the answers pile up.
template <int N>
struct Numbered : Body {};
template <int... N>
void AddAll(GameObject& o, std::integer_sequence<int, N...>) {
  (o.AddComponent<Numbered<N>>(), ...);
}

TEST(Lookup, StaysRightAcrossManyTypes) {
  Engine engine;
  GameObject& o = engine.scene().CreateObject("Many");
  AddAll(o, std::make_integer_sequence<int, 40>());
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(o.GetComponents<Body>().size(), 40u);
    EXPECT_EQ(o.GetComponent<Heavy>(), nullptr);
    EXPECT_NE(o.GetComponent<Numbered<39>>(), nullptr);
  }
}

}  // namespace
}  // namespace engine
