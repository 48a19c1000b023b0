// Each per-frame phase calls only the components whose type overrides it, in execution order
// then scene order, and a component enabled, disabled or destroyed during a phase is tested
// as its turn comes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/Reflection.h"

using engine::Component;
using engine::GameObject;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace phasetest {

// Runs whole engine frames over small components that append "object.call" to one shared list,
// then compares that list with the expected order. Make() puts a component on a new named object,
// and Frame() empties the list, runs one frame and returns what was noted. A first Frame() starts
// the components, so the checks on order come after it. The later tests change enabled, active or
// idle states between frames, or from inside an Update through `onCall`, to see when a change
// takes effect.
std::vector<std::string> calls;

// Each overrides the per-frame calls its name says, and notes them; `onCall` runs in each.
struct Noter : Component {
  std::function<void()> onCall;
  // The entry is written before the hook runs, so a component that changes others in its hook is
  // listed ahead of whatever follows from the change.
  void Note(const char* call) {
    calls.push_back(name() + "." + call);
    if (onCall) onCall();
  }
};
struct Ticker : Noter {
  void Update() override { Note("Update"); }
};
// Inherits Ticker's Update and declares none, so its place in the phase comes from the order given
// at its registration below.
struct EarlyTicker : Ticker {};  // runs before the default order
struct Stepper : Noter {
  void FixedUpdate() override { Note("FixedUpdate"); }
};
struct Follower : Noter {
  void LateUpdate() override { Note("LateUpdate"); }
};
struct AllPhases : Noter {
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
};
// An Update of its own signature beside the inherited one, as the animator has.
struct Overloads : Component {
  using Component::Update;
  // This is an overload, not an override: the engine's Update() without arguments is still the
  // inherited one. The using-declaration keeps that one visible, since a function of the same name
  // would hide it. The type must therefore not count as having an Update.
  void Update(float) {}
};
// Overrides come from a base the registry does not know.
struct UnregisteredBase : Component {
  void LateUpdate() override {}
  void OnTriggerEnter(engine::Collider&) override {}
};
// Overrides nothing itself. The LateUpdate and contact call it inherits must still be found,
// although the base in between has no registration to look them up in.
struct FromUnregisteredBase : UnregisteredBase {};
struct Quiet : Component {};
// Says when its Update has nothing to do.
struct Idler : AllPhases {
  void Idle(bool idle) { SetUpdateIdle(idle); }
};

}  // namespace phasetest

LR_COMPONENT(phasetest::Ticker) {}
LR_COMPONENT(phasetest::EarlyTicker) {
  // A lower number runs earlier: at -10 its Update comes before those of types with the default
  // order, wherever its object stands in the scene.
  type.Base<phasetest::Ticker>().ExecutionOrder(-10);
}
LR_COMPONENT(phasetest::Stepper) {}
LR_COMPONENT(phasetest::Follower) {}
LR_COMPONENT(phasetest::AllPhases) {}
LR_COMPONENT(phasetest::Overloads) {}
LR_COMPONENT(phasetest::FromUnregisteredBase) {}
LR_COMPONENT(phasetest::Quiet) {}
LR_COMPONENT(phasetest::Idler) {}

namespace {

using namespace phasetest;

struct DeclaredCase {
  const char* type;
  bool fixedUpdate, update, lateUpdate, contacts;
};

// The flags are read from the registered type alone, without making a component or running a
// frame.
TEST(PhaseLists, ATypeRunsThePerFrameCallsItOrABaseOverrides) {
  const DeclaredCase cases[] = {
      {"phasetest::Ticker", false, true, false, false},
      {"phasetest::EarlyTicker", false, true, false, false},
      {"phasetest::Stepper", true, false, false, false},
      {"phasetest::AllPhases", true, true, true, false},
      {"phasetest::Overloads", false, false, false, false},
      {"phasetest::FromUnregisteredBase", false, false, true, true},
      {"phasetest::Quiet", false, false, false, false},
  };
  for (const DeclaredCase& c : cases) {
    SCOPED_TRACE(c.type);
    const engine::TypeInfo* info = engine::TypeRegistry::Find(c.type);
    // Stops the test here, because the checks below read through the pointer.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->hasFixedUpdate, c.fixedUpdate);
    EXPECT_EQ(info->hasUpdate, c.update);
    EXPECT_EQ(info->hasLateUpdate, c.lateUpdate);
    EXPECT_EQ(info->hearsContacts, c.contacts);
  }
}

class PhaseListTest : public testing::Test {
 protected:
  // The list is global and outlives the fixture, so calls noted by an earlier test in the same
  // process are dropped.
  PhaseListTest() { calls.clear(); }
  template <class T>
  T& Make(const std::string& name) {
    return *engine.scene().CreateObject(name).AddComponent<T>();
  }
  // The calls of one frame, with a physics step or with none.
  std::vector<std::string> Frame(bool withStep = false) {
    calls.clear();
    // Passing exactly one fixed step of time makes one FixedUpdate due. With 0 no physics step
    // runs, while Update and LateUpdate still do.
    engine.Frame(withStep ? engine.clock().fixedDeltaTime : 0);
    return calls;
  }
  engine::Engine engine;
};

TEST_F(PhaseListTest, EachPhaseKeepsExecutionOrderThenSceneOrderAcrossComings) {
  auto& a = Make<AllPhases>("A");
  Make<Ticker>("B");
  auto& c = Make<Follower>("C");
  Make<EarlyTicker>("Early");
  Make<Stepper>("D");
  // Local to the test and never registered, yet its Update must be called in scene order like the
  // others.
  struct Unregistered : Noter {
    void Update() override { Note("Update"); }
  };
  Make<Unregistered>("E");
  Make<Quiet>("Q");
  // Early is made fourth but leads the Update phase through its order of -10. A, B and E share the
  // default order and follow as they were made. Q overrides no phase and so leaves no entry.
  const std::vector<std::string> everyone = {"A.FixedUpdate", "D.FixedUpdate", "Early.Update",
                                             "A.Update",      "B.Update",      "E.Update",
                                             "A.LateUpdate",  "C.LateUpdate"};
  Frame();  // their first, which has no physics step before it starts them
  EXPECT_THAT(Frame(true), ElementsAreArray(everyone));

  // Back after a frame away, each takes its old place, not the end.
  a.SetEnabled(false);
  // A leaves by its own enabled flag and C by its object's active flag, so both ways out of the
  // lists and back are covered.
  c.gameObject().SetActive(false);
  EXPECT_THAT(Frame(), ElementsAre("Early.Update", "B.Update", "E.Update"));
  a.SetEnabled(true);
  c.gameObject().SetActive(true);
  Make<EarlyTicker>("Spawned");  // made later, but comes earlier by its order
  std::vector<std::string> withSpawned = everyone;
  // Index 3 lies just after the two FixedUpdate entries and Early.Update. Spawned has the same
  // order as Early but is later in the scene, so it comes second among the early ones and still
  // before A.
  withSpawned.insert(withSpawned.begin() + 3, "Spawned.Update");
  EXPECT_THAT(Frame(true), ElementsAreArray(withSpawned));
}

TEST_F(PhaseListTest, TogglingBetweenFramesCallsOncePerFrame) {
  auto& a = Make<AllPhases>("A");
  Frame();
  // Each round takes the component out twice and brings it back twice, with the enabling done
  // while the object is inactive. If a return added a second entry to a phase, the frame below
  // would list A more than once.
  for (int i = 0; i < 3; ++i) {
    a.SetEnabled(false);
    a.gameObject().SetActive(false);
    a.SetEnabled(true);
    a.gameObject().SetActive(true);
  }
  EXPECT_THAT(Frame(true), ElementsAre("A.FixedUpdate", "A.Update", "A.LateUpdate"));
}

// What the middle of three tickers does to the others during its Update, after a frame in
// which `off` were disabled.
struct DuringCase {
  const char* name;
  // These are disabled one full frame ahead, so that the phase has already run without them when
  // `act` enables them.
  std::vector<const char*> off;
  std::function<void(Ticker& first, Ticker& last)> act;
  std::vector<std::string> thisFrame;
};

// A component whose turn is still to come follows its state at that moment. One whose turn has
// passed waits for the next frame: enabling First from Middle gives no First.Update now, while
// enabling Last does give Last.Update.
TEST_F(PhaseListTest, ChangesDuringAPhaseAreSeenAsEachTurnComes) {
  using engine::Destroy;
  const std::vector<DuringCase> cases = {
      {"disable the last",
       {},
       [](Ticker&, Ticker& last) { last.SetEnabled(false); },
       {"First.Update", "Middle.Update"}},
      {"enable the last",
       {"Last"},
       [](Ticker&, Ticker& last) { last.SetEnabled(true); },
       {"First.Update", "Middle.Update", "Last.Update"}},
      {"enable the first",
       {"First"},
       [](Ticker& first, Ticker&) { first.SetEnabled(true); },
       {"Middle.Update", "Last.Update"}},
      {"enable the first, disable the last",
       {"First"},
       [](Ticker& first, Ticker& last) {
         first.SetEnabled(true);
         last.SetEnabled(false);
       },
       {"Middle.Update"}},
      {"disable and enable the last",
       {},
       [](Ticker&, Ticker& last) {
         last.SetEnabled(false);
         last.SetEnabled(true);
       },
       {"First.Update", "Middle.Update", "Last.Update"}},
      {"activate the last",
       {"Last"},
       [](Ticker&, Ticker& last) {
         last.gameObject().SetActive(false);
         last.SetEnabled(true);
         last.gameObject().SetActive(true);
       },
       {"First.Update", "Middle.Update", "Last.Update"}},
      {"deactivate the last",
       {},
       [](Ticker&, Ticker& last) { last.gameObject().SetActive(false); },
       {"First.Update", "Middle.Update"}},
      {"destroy the last",
       {},
       [](Ticker&, Ticker& last) { Destroy(last); },
       {"First.Update", "Middle.Update"}},
      {"make the last a template",
       {},
       [](Ticker&, Ticker& last) { last.gameObject().scene().MakeTemplate(last.gameObject()); },
       {"First.Update", "Middle.Update"}},
      {"make the first a template",
       {},
       [](Ticker& first, Ticker&) { first.gameObject().scene().MakeTemplate(first.gameObject()); },
       {"First.Update", "Middle.Update", "Last.Update"}},
  };
  for (const DuringCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears out the previous case's objects, so that looking up "First" or "Last" by name finds
    // those of this case.
    engine.ResetScene();
    auto& first = Make<Ticker>("First");
    auto& middle = Make<Ticker>("Middle");
    auto& last = Make<Ticker>("Last");
    // Starts the three while they are enabled, so the frame under test holds no first-time work.
    Frame();
    for (const char* name : c.off)
      engine.scene().Find(name)->GetComponent<Ticker>()->SetEnabled(false);
    Frame();
    bool acted = false;
    middle.onCall = [&] {
      // std::exchange returns the old value, false on the first call and true after it, so the
      // change is made once however often Middle updates.
      if (!std::exchange(acted, true)) c.act(first, last);
    };
    EXPECT_THAT(Frame(), ElementsAreArray(c.thisFrame));
    // The hook holds references to locals of this loop pass, and Middle lives on until the scene
    // is reset. Clearing it keeps it from running after they are gone.
    middle.onCall = nullptr;
  }
}

// A, B and C leave for good while already out of the phases: a destroyed component, a destroyed
// object and a template. No frame runs between the disabling and the leaving, so the lists must
// cope with both at once.
TEST_F(PhaseListTest, DisabledOnesMayGoBeforeTheirPhaseRunsAgain) {
  auto& a = Make<AllPhases>("A");
  auto& b = Make<AllPhases>("B");
  auto& c = Make<AllPhases>("C");
  Make<AllPhases>("D");
  Frame();
  a.SetEnabled(false);
  engine::Destroy(a);
  b.gameObject().SetActive(false);
  engine::Destroy(b.gameObject());
  c.SetEnabled(false);
  engine.scene().MakeTemplate(c.gameObject());
  Frame();  // the destroyed go at its end
  EXPECT_THAT(Frame(true), ElementsAre("D.FixedUpdate", "D.Update", "D.LateUpdate"));
}

TEST_F(PhaseListTest, AnIdleOneMissesOnlyUpdateAndComesBackInItsPlace) {
  auto& a = Make<Idler>("A");
  auto& b = Make<Idler>("B");
  Frame();
  a.Idle(true);
  // Only A.Update is missing; A keeps its FixedUpdate and LateUpdate.
  const std::vector<std::string> idle = {"A.FixedUpdate", "B.FixedUpdate", "B.Update",
                                         "A.LateUpdate", "B.LateUpdate"};
  EXPECT_THAT(Frame(true), ElementsAreArray(idle));
  a.SetEnabled(false);
  // Being idle is kept apart from being enabled, so neither enabling the component nor activating
  // its object may bring its Update back.
  a.SetEnabled(true);  // still idle
  a.gameObject().SetActive(false);
  a.gameObject().SetActive(true);
  EXPECT_THAT(Frame(true), ElementsAreArray(idle));
  a.Idle(false);
  EXPECT_THAT(Frame(true), ElementsAre("A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",
                                       "A.LateUpdate", "B.LateUpdate"));
  a.SetEnabled(false);
  a.Idle(true);
  // The idle state goes on and off while A is disabled. Ending idleness must look at the enabled
  // state too, or A would be updated here.
  a.Idle(false);
  EXPECT_THAT(Frame(), ElementsAre("B.Update", "B.LateUpdate"));  // waking does not enable
  b.Idle(true);
  // B is destroyed while idle, and the next frame removes it at its end. With A still disabled,
  // the frame after that has nothing to call.
  engine::Destroy(b);
  Frame();
  EXPECT_THAT(Frame(), ElementsAre());
}

struct IdleCase {
  const char* name;
  std::vector<const char*> idleBefore;
  std::function<void(Idler& first, Idler& last)> act;
  std::vector<std::string> thisFrame, nextFrame;
};

// Waking acts within the frame if the turn is still to come, but going idle counts from the next
// frame: when Middle idles Last, Last.Update still runs once more. This differs from disabling,
// which drops the call at once.
TEST_F(PhaseListTest, IdlingDuringUpdateIsSeenAsEachTurnComes) {
  const std::vector<IdleCase> cases = {
      {"idle the last",
       {},
       [](Idler&, Idler& last) { last.Idle(true); },
       {"First.Update", "Middle.Update", "Last.Update"},
       {"First.Update", "Middle.Update"}},
      {"wake the last",
       {"Last"},
       [](Idler&, Idler& last) { last.Idle(false); },
       {"First.Update", "Middle.Update", "Last.Update"},
       {"First.Update", "Middle.Update", "Last.Update"}},
      {"wake the first",
       {"First"},
       [](Idler& first, Idler&) { first.Idle(false); },
       {"Middle.Update", "Last.Update"},
       {"First.Update", "Middle.Update", "Last.Update"}},
      {"idle the first, wake the last",
       {"Last"},
       [](Idler& first, Idler& last) {
         first.Idle(true);
         last.Idle(false);
       },
       {"First.Update", "Middle.Update", "Last.Update"},
       {"Middle.Update", "Last.Update"}},
      {"idle and wake the last",
       {},
       [](Idler&, Idler& last) {
         last.Idle(true);
         last.Idle(false);
       },
       {"First.Update", "Middle.Update", "Last.Update"},
       {"First.Update", "Middle.Update", "Last.Update"}},
  };
  auto updates = [](std::vector<std::string> calls) {
    // Idler notes three phases, and only Update matters here. The dot in ".Update" matters:
    // "First.LateUpdate" ends with "Update" but not with ".Update". The list is taken by value, so
    // the erasing works on a copy.
    std::erase_if(calls, [](const std::string& c) { return !c.ends_with(".Update"); });
    return calls;
  };
  for (const IdleCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine.ResetScene();
    auto& first = Make<Idler>("First");
    auto& middle = Make<Idler>("Middle");
    auto& last = Make<Idler>("Last");
    Frame();
    for (const char* name : c.idleBefore)
      engine.scene().Find(name)->GetComponent<Idler>()->Idle(true);
    Frame();
    bool acted = false;
    middle.onCall = [&] {
      if (!std::exchange(acted, true)) c.act(first, last);
    };
    EXPECT_THAT(updates(Frame()), ElementsAreArray(c.thisFrame));
    // The hook is still set but `acted` is already true, so this frame shows the lasting effect of
    // the one change.
    EXPECT_THAT(updates(Frame()), ElementsAreArray(c.nextFrame));
    middle.onCall = nullptr;
  }
}

}  // namespace
