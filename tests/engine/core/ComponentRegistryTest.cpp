// How systems find their members: the enabled components of a type, in the order they were
// enabled.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "support/Stepping.h"

namespace registrytest {
// Puts itself on its type's registry when enabled and takes itself off when disabled, which is all
// the registry learns about a component. The tests create, toggle, destroy and clone such
// components, then compare the names read back from the registry with the order of enabling. The
// last test has a system create the first one in the middle of a frame, when the registry itself
// has yet to join the engine's systems.
struct Member : engine::Component {
  void OnEnable() override { engine::ComponentRegistry<Member>::Enter(*this); }
  void OnDisable() override { engine::ComponentRegistry<Member>::Leave(*this); }
};
}  // namespace registrytest

LR_COMPONENT(registrytest::Member) {}

using engine::ComponentRegistry;
using engine::GameObject;
using registrytest::Member;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class Registry : public testing::Test {
 protected:
  // Adding a component to an active object enables it at once, so members join in the order of
  // these calls.
  Member& Make(const std::string& name, engine::Transform* parent = nullptr) {
    return *engine.scene().CreateObject(name, parent).AddComponent<Member>();
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (Member* m : ComponentRegistry<Member>::Members()) out.push_back(m->name());
    return out;
  }
  engine::Engine engine;
};

TEST_F(Registry, MembersAreTheEnabledOnesInTheOrderTheyWereEnabled) {
  Member& a = Make("A");
  Member& b = Make("B");
  Member& child = Make("Child", &b.transform());
  EXPECT_THAT(Names(), ElementsAre("A", "B", "Child"));

  a.SetEnabled(false);
  EXPECT_THAT(Names(), ElementsAre("B", "Child"));
  b.gameObject().SetActive(false);  // the child goes with its parent
  EXPECT_THAT(Names(), IsEmpty());
  b.gameObject().SetActive(true);
  // Enabled after the other two came back, so it goes to the end and not to its old first place.
  a.SetEnabled(true);
  EXPECT_THAT(Names(), ElementsAre("B", "Child", "A"));

  engine::Destroy(child);
  EXPECT_THAT(Names(), ElementsAre("B", "Child", "A"));  // until the end of the frame
  support::StepFrames(engine, 1);
  EXPECT_THAT(Names(), ElementsAre("B", "A"));
  engine.ResetScene();
  EXPECT_THAT(Names(), IsEmpty());
}

TEST_F(Registry, ManyLeavingAndComingBackKeepTheOrderOfEnabling) {
  std::vector<Member*> m;
  for (int i = 0; i < 10; ++i) m.push_back(&Make(std::to_string(i)));
  for (int i = 0; i < 10; i += 2) m[i]->SetEnabled(false);  // half the list leaves
  EXPECT_THAT(Names(), ElementsAre("1", "3", "5", "7", "9"));
  // From 1 3 5 7 9, 4 joins at the end, 3 leaves, 0 joins, and 3 returns last: 1 5 7 9 4 0 3.
  m[4]->SetEnabled(true);
  m[3]->SetEnabled(false);
  m[0]->SetEnabled(true);
  m[3]->SetEnabled(true);
  EXPECT_THAT(Names(), ElementsAre("1", "5", "7", "9", "4", "0", "3"));
  // Each round sends the members to the end in index order, so every round ends with 0 to 9
  // whatever order it began with.
  for (int round = 0; round < 3; ++round)
    for (Member* member : m) {
      member->SetEnabled(false);
      member->SetEnabled(true);
    }
  EXPECT_THAT(Names(), ElementsAre("0", "1", "2", "3", "4", "5", "6", "7", "8", "9"));
}

TEST_F(Registry, TemplatesAndUnbuiltObjectsAreNotMembers) {
  GameObject& prefab = engine.scene().CreateUnbuilt("Prefab");  // as templates are loaded
  prefab.AddComponent<Member>();
  // Marked before Build, so that building it does not enable the component.
  engine.scene().MakeTemplate(prefab);
  engine.scene().Build(prefab);
  EXPECT_THAT(Names(), IsEmpty());
  engine.scene().Instantiate(prefab).name = "Copy";
  EXPECT_THAT(Names(), ElementsAre("Copy"));

  GameObject& unbuilt = engine.scene().CreateUnbuilt("Unbuilt");
  unbuilt.AddComponent<Member>();
  EXPECT_THAT(Names(), ElementsAre("Copy"));
  engine.scene().Build(unbuilt);
  EXPECT_THAT(Names(), ElementsAre("Copy", "Unbuilt"));
}

// A system that makes the first member of a type in its own phase.
struct Spawner : engine::EngineSystem {
  static constexpr int kOrder = 10;
  int calls = 0;
  void AfterUpdate() override {
    ++calls;
    // Only the first call spawns, so a repeated call in the same frame would show in the count
    // without adding a second member.
    if (calls == 1) engine::Engine::Current().scene().CreateObject("Late").AddComponent<Member>();
  }
};

TEST_F(Registry, ARegistryMadeMidFrameLeavesTheOtherSystemsInTheirPlaces) {
  // No member exists yet, so the one made in AfterUpdate is what brings the registry into being
  // while the systems are being called.
  Spawner& spawner = engine.System<Spawner>();
  support::StepFrames(engine, 1);
  EXPECT_EQ(spawner.calls, 1);  // not called again once the registry has joined the systems
  EXPECT_THAT(Names(), ElementsAre("Late"));
}

}  // namespace
