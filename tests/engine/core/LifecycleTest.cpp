// The order in which the engine calls components, from creation to destruction.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Probe.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"

using coretest::Probe;
using engine::GameObject;
using testing::ElementsAre;

namespace {

// Drives an engine by hand, one Frame call at a time, and checks the calls that probes write to a
// shared journal. The journal holds every call; Events leaves out the per-frame ones, and Count
// tells how often one entry occurs. Creation and enabling are recorded at once, while first-frame
// calls and destruction need a Frame, so most checks follow one. A probe's onUpdate and onDestroy
// hooks let a test change the scene from inside those calls.
constexpr float kFrame = 1 / 60.f;

class Lifecycle : public testing::Test {
 protected:
  // The journal is static and outlives each test's engine, so entries of the previous test must go
  // first.
  Lifecycle() { Probe::journal.clear(); }
  // The object is active, so the probe's Awake and OnEnable are in the journal before this
  // returns.
  Probe& Make(const std::string& name, engine::Transform* parent = nullptr) {
    return *engine.scene().CreateObject(name, parent).AddComponent<Probe>();
  }
  engine::Engine engine;
};

TEST_F(Lifecycle, CreationAndEnableAtOnceThenFirstFrameBeforePerFrame) {
  Make("A");
  EXPECT_THAT(Probe::journal, ElementsAre("A.Awake", "A.OnEnable"));

  engine.Frame(kFrame);
  EXPECT_THAT(Probe::journal,
              ElementsAre("A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"));
  engine.Frame(kFrame);
  EXPECT_EQ(Probe::Count("A.Start"), 1);
  EXPECT_EQ(Probe::Count("A.Update"), 2);
}

TEST_F(Lifecycle, LoadedSceneRunsEveryCreationCallBeforeAnyFirstFrameCall) {
  engine::LoadSceneJson(engine, engine::Json::parse(R"({"objects": [
      {"name": "A", "components": [{"type": "coretest::Probe"}],
       "children": [{"name": "A1", "components": [{"type": "coretest::Probe"}]}]},
      {"name": "B", "components": [{"type": "coretest::Probe"}]}]})"),
                        "scene.json");
  // One frame is enough: loading has already made the creation calls, parent before child, and the
  // frame adds the Start calls in the same order.
  engine.Frame(kFrame);
  EXPECT_THAT(Probe::Events(),
              ElementsAre("A.Awake", "A.OnEnable", "A1.Awake", "A1.OnEnable", "B.Awake",
                          "B.OnEnable", "A.Start", "A1.Start", "B.Start"));
}

TEST_F(Lifecycle, ObjectsMadeDuringAFrameStartOnTheNext) {
  Probe& spawner = Make("Spawner");
  spawner.onUpdate = [this](Probe& self) {
    // The count is 2 during the second Frame call, so the object is made while that frame's
    // updates are under way.
    if (engine.clock().frameCount == 2) Make("Spawned");
    (void)self;
  };
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  EXPECT_EQ(Probe::Count("Spawned.Awake"), 1);
  EXPECT_EQ(Probe::Count("Spawned.Update"), 0);
  engine.Frame(kFrame);
  EXPECT_EQ(Probe::Count("Spawned.Start"), 1);
  EXPECT_EQ(Probe::Count("Spawned.Update"), 1);
}

TEST_F(Lifecycle, ExecutionOrderSortsEachPhaseWhateverThePlaceInTheScene) {
  engine::Scene& scene = engine.scene();
  // The pointer argument is null and never read; it only carries the type of component to add,
  // since a lambda called this way cannot be given a type directly.
  auto make = [&](const char* name, auto* kind, engine::Transform* parent = nullptr) {
    return scene.CreateObject(name, parent).AddComponent<std::remove_pointer_t<decltype(kind)>>();
  };
  make("Late", (coretest::LateProbe*)nullptr);
  GameObject& first = make("First", (Probe*)nullptr)->gameObject();
  // A child of First that must still run before it: order counts for more than the hierarchy.
  make("Early", (coretest::EarlyProbe*)nullptr, &first.transform());
  make("Second", (Probe*)nullptr)->onUpdate = [&](Probe&) {
    if (engine.clock().frameCount == 1) make("Spawned", (coretest::EarlyProbe*)nullptr);
  };
  make("Inherits", (coretest::EarlyProbeChild*)nullptr);
  engine.Frame(kFrame);
  // Picks the object names out of one phase's entries. The dot in the match keeps "Update" from
  // also taking "LateUpdate" and "FixedUpdate".
  auto calls = [](const std::string& phase) {
    std::vector<std::string> out;
    for (const std::string& entry : Probe::journal)
      if (entry.ends_with("." + phase)) out.push_back(entry.substr(0, entry.find('.')));
    return out;
  };
  // Late was created first and comes last. Early and Inherits share an order, so they keep the
  // order in which they were created, as First and Second do.
  const auto firstFrame = ElementsAre("Early", "Inherits", "First", "Second", "Late");
  EXPECT_THAT(calls("Start"), firstFrame);
  EXPECT_THAT(calls("Update"), firstFrame);
  EXPECT_THAT(calls("LateUpdate"), firstFrame);

  // One made during a frame takes its place by order, not at the end, once it runs.
  engine.Frame(kFrame);  // its first frame
  Probe::journal.clear();
  engine.Frame(0.03f);  // with a physics step
  const auto withSpawned = ElementsAre("Early", "Inherits", "Spawned", "First", "Second", "Late");
  EXPECT_THAT(calls("Update"), withSpawned);
  std::vector<std::string> firstStep = calls("FixedUpdate");
  // Time left over from earlier frames can make this frame hold two steps, so only the first six
  // entries, one per object, are compared. The minimum avoids padding a shorter list with empty
  // names.
  firstStep.resize(std::min<size_t>(firstStep.size(), 6));
  EXPECT_THAT(firstStep, withSpawned);
}

// Physics-step calls come in fixed 0.02 s steps of game time.
struct StepCase {
  float frameSeconds;
  int frames;
  float timeScale;
  // The number of FixedUpdate calls expected over all the frames together.
  int steps;
};

class FixedSteps : public Lifecycle, public testing::WithParamInterface<StepCase> {};

TEST_P(FixedSteps, FollowGameTime) {
  Make("A");
  // A frame of zero length adds no game time, so the counted steps start from nothing.
  engine.Frame(0);  // first-frame call: physics steps only reach started components
  engine::Time::SetTimeScale(GetParam().timeScale);
  for (int i = 0; i < GetParam().frames; ++i) engine.Frame(GetParam().frameSeconds);
  EXPECT_EQ(Probe::Count("A.FixedUpdate"), GetParam().steps);
}

// Steps are the total scaled time over 0.02 s, rounded down, with the remainder carried between
// frames. Two frames of 0.05 s give 2 and then 3 steps; three of 0.01 s give 1; half speed turns
// 50 into 25; the capped frame gives 0.333 / 0.02, so 16.
INSTANTIATE_TEST_SUITE_P(Lifecycle, FixedSteps,
                         testing::Values(StepCase{1 / 60.f, 60, 1, 50},  // one second
                                         StepCase{0.05f, 2, 1, 5},       // several per frame
                                         StepCase{0.01f, 3, 1, 1},       // some frames none
                                         StepCase{1 / 60.f, 60, 0.5f, 25},
                                         StepCase{1 / 60.f, 60, 0, 0},  // paused
                                         StepCase{1.0f, 1, 1, 16}));    // frame capped at 1/3 s

TEST_F(Lifecycle, PhysicsStepCallsSeeTheFixedStepAsFrameTime) {
  Probe& a = Make("A");
  engine.Frame(kFrame);
  float seen = 0;
  struct Stepper : engine::Component {
    float* seen;
    void FixedUpdate() override { *seen = engine::Time::deltaTime(); }
  };
  // The pointer is set after the component is added but before any frame, so no FixedUpdate can
  // run without it.
  a.gameObject().AddComponent<Stepper>()->seen = &seen;
  engine.Frame(kFrame);
  // Long enough for several steps. Inside them the frame time reads 0.02, and afterwards it reads
  // the frame's own 0.1 again.
  engine.Frame(0.1f);
  EXPECT_FLOAT_EQ(seen, 0.02f);
  EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.1f);
}

TEST_F(Lifecycle, DisableAndEnableStopAndResumePerFrameCalls) {
  Probe& a = Make("A");
  engine.Frame(kFrame);
  a.SetEnabled(false);
  engine.Frame(kFrame);
  a.SetEnabled(true);
  engine.Frame(kFrame);
  EXPECT_THAT(Probe::Events(),
              ElementsAre("A.Awake", "A.OnEnable", "A.Start", "A.OnDisable", "A.OnEnable"));
  // The first and third frames count; the one spent disabled does not, and enabling again brings
  // no second Start.
  EXPECT_EQ(Probe::Count("A.Update"), 2);
}

TEST_F(Lifecycle, AComponentBuiltDisabledWakesButStartsOnlyOnceEnabled) {
  // Left unbuilt so that the probe can be disabled before any call reaches it; on a built object
  // AddComponent would have enabled it already.
  GameObject& o = engine.scene().CreateUnbuilt("A");
  Probe* a = o.AddComponent<Probe>();
  a->SetEnabled(false);
  engine.scene().Build(o);
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  EXPECT_THAT(Probe::journal, ElementsAre("A.Awake"));
  a->SetEnabled(true);
  engine.Frame(kFrame);
  EXPECT_THAT(Probe::Events(), ElementsAre("A.Awake", "A.OnEnable", "A.Start"));
}

TEST_F(Lifecycle, DestructionWaitsForTheEndOfTheFrame) {
  Probe& a = Make("A");
  Probe& b = Make("B");
  // Weak references are needed for the checks below, because the plain reference to the probe must
  // not be used once it is destroyed.
  engine::Ref<Probe> refA(a);
  engine::Ref<GameObject> objectA(a.gameObject());
  engine.Frame(kFrame);
  b.onUpdate = [](Probe& self) {
    // The lookup finds nothing in later frames, when A is gone, so its result is tested before
    // use.
    if (GameObject* victim = self.gameObject().scene().Find("A")) engine::Destroy(*victim);
  };
  engine.Frame(kFrame);
  // A was destroyed during B's Update: it had this frame's LateUpdate, then went away.
  EXPECT_THAT(Probe::Events(), ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable",
                                           "A.Start", "B.Start", "A.OnDisable", "A.OnDestroy"));
  EXPECT_EQ(Probe::Count("A.LateUpdate"), 2);
  EXPECT_FALSE(refA);
  EXPECT_FALSE(objectA);
  EXPECT_EQ(engine.scene().Find("A"), nullptr);
  engine.Frame(kFrame);
  // A updates ahead of B, so it had its second update before B destroyed it, and this further
  // frame adds none.
  EXPECT_EQ(Probe::Count("A.Update"), 2);
}

TEST_F(Lifecycle, AReferenceStaysEmptyWhenNewObjectsTakeTheDestroyedOnesPlace) {
  Probe& a = Make("A");
  engine::Ref<Probe> refA(a);
  engine::Destroy(a.gameObject());
  engine.Frame(kFrame);
  // New objects reuse what the destroyed one leaves (memory, its life word): the old
  // reference must not read them.
  std::vector<engine::Ref<Probe>> fresh;
  // Many objects make it likely that one lands where the old one was. Their references are kept to
  // show that the new ones read as alive.
  for (int i = 0; i < 50; ++i) fresh.emplace_back(Make("B" + std::to_string(i)));
  EXPECT_FALSE(refA);
  EXPECT_EQ(refA.Get(), nullptr);
  for (const auto& r : fresh) EXPECT_TRUE(r);
}

TEST_F(Lifecycle, ChildrenAreDestroyedBeforeTheirParent) {
  Probe& parent = Make("Parent");
  Probe& child = Make("Child", &parent.transform());
  engine::Ref<Probe> childRef(child);
  engine.Frame(kFrame);
  engine::Destroy(parent.gameObject());
  EXPECT_TRUE(childRef);  // still there until the frame ends
  engine.Frame(kFrame);
  // Checked before the order: a missing parent entry would be found at the end of the list and let
  // the comparison below pass.
  EXPECT_THAT(Probe::Events(), testing::IsSupersetOf({"Child.OnDestroy", "Parent.OnDestroy"}));
  auto events = Probe::Events();
  EXPECT_LT(std::find(events.begin(), events.end(), "Child.OnDestroy"),
            std::find(events.begin(), events.end(), "Parent.OnDestroy"));
  EXPECT_FALSE(childRef);
  EXPECT_EQ(engine.scene().objectCount(), 0u);
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsItsObject) {
  Probe& a = Make("A");
  Probe* second = a.gameObject().AddComponent<Probe>();
  // Both probes sit on the same object, so the label is what tells their journal entries apart.
  second->label = "Second";
  engine.Frame(kFrame);
  engine::Destroy(*second);
  EXPECT_EQ(a.gameObject().GetComponents<Probe>().size(), 1u);  // reads as gone at once
  engine.Frame(kFrame);
  EXPECT_EQ(Probe::Count("Second.OnDestroy"), 1);
  EXPECT_EQ(Probe::Count("A.OnDestroy"), 0);
  EXPECT_EQ(a.gameObject().components().size(), 2u);  // its Transform and A
}

TEST_F(Lifecycle, DestroyWithADelayCountsGameTime) {
  Probe& a = Make("A");
  engine::Ref<Probe> ref(a);
  engine::Destroy(a.gameObject(), 0.5f);
  for (int i = 0; i < 29; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(ref);
  engine::Time::SetTimeScale(0);
  for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(ref);
  engine::Time::SetTimeScale(1);
  // 29 frames of 1/60 s make 0.483 s, short of the delay, and the ten paused frames add nothing.
  // This one brings game time to 0.5 s.
  engine.Frame(kFrame);
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestructionCallsMayDestroyMore) {
  Probe& a = Make("A");
  Probe& b = Make("B");
  engine::Ref<Probe> refB(b);
  // Runs while the frame's destructions are being carried out, and B must go in that same frame,
  // not the next.
  a.onDestroy = [](Probe& self) { engine::Destroy(*self.gameObject().scene().Find("B")); };
  engine.Frame(kFrame);
  engine::Destroy(a.gameObject());
  engine.Frame(kFrame);
  EXPECT_FALSE(refB);
}

TEST_F(Lifecycle, DestructionCallsMayDestroyPartsOfWhatIsGoingAnyway) {
  Probe& a = Make("A");
  Probe& b = Make("B");
  Probe& bChild = Make("BChild", &b.transform());
  Probe* bExtra = b.gameObject().AddComponent<Probe>();
  bExtra->label = "BExtra";
  // Both targets are already going with B, so destroying them again here must not bring a second
  // OnDestroy.
  a.onDestroy = [&](Probe&) {
    engine::Destroy(*bExtra);
    engine::Destroy(bChild.gameObject());
  };
  engine.Frame(kFrame);
  engine::Destroy(a.gameObject());
  engine::Destroy(b.gameObject());
  engine.Frame(kFrame);
  EXPECT_EQ(Probe::Count("BExtra.OnDestroy"), 1);
  EXPECT_EQ(Probe::Count("BChild.OnDestroy"), 1);
  EXPECT_EQ(engine.scene().objectCount(), 0u);
}

TEST_F(Lifecycle, DestroyingSomeLeavesTheRestInTheirOrder) {
  std::vector<Probe*> roots;
  for (int i = 0; i < 6; ++i) {
    roots.push_back(&Make("R" + std::to_string(i)));
    Make("C" + std::to_string(i), &roots.back()->transform());
  }
  Make("C3b", &roots[3]->transform());
  // What a destruction call makes while others go stays, wherever it was allocated.
  roots[1]->onDestroy = [this](Probe&) { Make("New"); };
  engine.Frame(kFrame);
  engine::Scene& scene = engine.scene();
  engine::Destroy(roots[1]->gameObject());
  engine::Destroy(*scene.Find("R3/C3"));
  engine::Destroy(roots[5]->gameObject());
  engine.Frame(kFrame);
  std::vector<std::string> names;
  for (GameObject* root : scene.roots()) names.push_back(root->name);
  EXPECT_THAT(names, ElementsAre("R0", "R2", "R3", "R4", "New"));
  ASSERT_EQ(roots[3]->transform().childCount(), 1);
  EXPECT_EQ(roots[3]->transform().GetChild(0)->gameObject().name, "C3b");
  // 13 objects at first; R1 and R5 go with a child each, C3 goes alone, and New arrives: 13 - 5 +
  // 1 = 9.
  EXPECT_EQ(scene.objectCount(), 9u);
  Probe::journal.clear();
  engine.Frame(kFrame);
  std::vector<std::string> updates;
  for (auto& e : Probe::journal)
    if (e.ends_with(".Update")) updates.push_back(e);
  // Updates follow creation, not the tree: C3b was made after all the numbered objects, so it
  // comes after C4 although R3 is its parent.
  EXPECT_THAT(updates, ElementsAre("R0.Update", "C0.Update", "R2.Update", "C2.Update", "R3.Update",
                                   "R4.Update", "C4.Update", "C3b.Update", "New.Update"));
}

TEST_F(Lifecycle, DeactivatingAParentSilencesItsTreeAndReactivatingWakesIt) {
  Probe& parent = Make("Parent");
  Make("Child", &parent.transform());
  Probe& off = Make("Off", &parent.transform());
  // Switched off by itself, so it must stay off when the parent comes back.
  off.gameObject().SetActive(false);
  engine.Frame(kFrame);
  Probe::journal.clear();

  parent.gameObject().SetActive(false);
  EXPECT_FALSE(engine.scene().Find("Parent/Child")->activeInHierarchy());
  EXPECT_TRUE(engine.scene().Find("Parent/Child")->activeSelf());
  engine.Frame(0.1f);  // long enough for physics steps too
  // The whole journal is compared, not just Events, so a per-frame or physics call to the silenced
  // tree would show up here.
  EXPECT_THAT(Probe::journal, ElementsAre("Parent.OnDisable", "Child.OnDisable"));
  parent.gameObject().SetActive(true);
  engine.Frame(kFrame);
  EXPECT_THAT(Probe::Events(), ElementsAre("Parent.OnDisable", "Child.OnDisable", "Parent.OnEnable",
                                           "Child.OnEnable"));
  EXPECT_EQ(Probe::Count("Child.Update"), 1);  // none in the frame it was away
  EXPECT_EQ(Probe::Count("Child.LateUpdate"), 1);
  EXPECT_FALSE(off.gameObject().activeInHierarchy());
}

TEST_F(Lifecycle, AnObjectCreatedInactiveWakesWhenFirstActivated) {
  GameObject& o = engine.scene().CreateObject("A");
  // Inactive before the probe is added, which keeps AddComponent from making the creation calls.
  o.SetActive(false);
  o.AddComponent<Probe>();
  for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(Probe::journal.empty());
  o.SetActive(true);
  engine.Frame(kFrame);
  EXPECT_THAT(Probe::Events(), ElementsAre("A.Awake", "A.OnEnable", "A.Start"));
}

TEST_F(Lifecycle, ToggledBeforeItsFirstFrameItStillStartsOnce) {
  Probe& a = Make("A");
  a.gameObject().SetActive(false);
  a.gameObject().SetActive(true);
  a.gameObject().SetActive(false);
  a.gameObject().SetActive(true);
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  EXPECT_EQ(Probe::Count("A.Start"), 1);
  EXPECT_EQ(Probe::Count("A.Update"), 2);
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveObjectDeactivates) {
  Probe& a = Make("A");
  GameObject& shelf = engine.scene().CreateObject("Shelf");
  shelf.SetActive(false);
  engine.Frame(kFrame);
  a.transform().SetParent(&shelf.transform());
  EXPECT_FALSE(a.gameObject().activeInHierarchy());
  // The change of parent alone makes the disable call, with no frame in between.
  EXPECT_EQ(Probe::Count("A.OnDisable"), 1);
}

TEST_F(Lifecycle, ApplicationPauseReachesActiveComponents) {
  struct Listener : engine::Component {
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
  };
  auto* on = engine.scene().CreateObject("On").AddComponent<Listener>();
  GameObject& offObject = engine.scene().CreateObject("Off");
  auto* off = offObject.AddComponent<Listener>();
  offObject.SetActive(false);
  engine.SendApplicationPause(true);
  engine.SendApplicationPause(false);
  EXPECT_THAT(on->seen, ElementsAre(true, false));
  EXPECT_TRUE(off->seen.empty());
}

TEST(Unloading, DestructionCallsMayStillUseTheSceneWhileItUnloads) {
  // A zombie drops its loot when it goes, even when the whole world goes.
  for (bool reset : {true, false}) {
    auto engine = std::make_unique<engine::Engine>();
    GameObject& loot = engine->scene().CreateObject("Loot");
    Probe* zombie = engine->scene().CreateObject("Zombie").AddComponent<Probe>();
    bool unloading = false;
    zombie->onDestroy = [&](Probe& self) {
      unloading = self.gameObject().scene().unloading();
      engine::Instantiate(loot);
      engine::Destroy(loot);
      // The result is not used; the lookup only has to work during unloading.
      engine::Engine::Current().scene().Find("Loot");
    };
    engine->Frame(kFrame);
    if (reset) engine->ResetScene();
    // Done by hand, not left to the end of the scope: the callback writes to a local declared
    // after the engine, which would be gone by then, and the check below needs its value.
    engine.reset();
    EXPECT_TRUE(unloading);
  }
}

TEST_F(Lifecycle, UnloadingTheSceneDestroysEverything) {
  Make("A");
  engine.Frame(kFrame);
  engine.ResetScene();
  // No frame follows the reset, so it makes the disable and destroy calls itself.
  EXPECT_THAT(Probe::Events(),
              ElementsAre("A.Awake", "A.OnEnable", "A.Start", "A.OnDisable", "A.OnDestroy"));
}

}  // namespace

namespace {

TEST_F(Lifecycle, WeakHandlesReadEmptyOnceTheirTargetIsGone) {
  Probe& a = Make("A");
  Probe* extra = a.gameObject().AddComponent<Probe>();
  engine::Ref<Probe> probe(a);
  // A reference to a derived type converts to one to its base, and both must read empty when the
  // component goes.
  engine::Ref<engine::Component> asComponent = probe;
  engine::Ref<Probe> extraRef(extra);
  engine::Ref<engine::Transform> transform(a.transform());
  EXPECT_TRUE(asComponent == &a);
  EXPECT_FALSE(nullptr == probe);

  engine::Destroy(*extra);
  engine.Frame(kFrame);
  EXPECT_FALSE(extraRef);
  EXPECT_EQ(extraRef.Get(), nullptr);
  EXPECT_TRUE(probe);  // its object lives on

  // Unloading empties the remaining references at once, the one to the object's Transform
  // included.
  engine.ResetScene();
  EXPECT_FALSE(probe);
  EXPECT_FALSE(asComponent);
  EXPECT_FALSE(transform);
  EXPECT_TRUE(nullptr == probe);
}

TEST_F(Lifecycle, LookupsSkipWhatIsInactiveOrDestroyed) {
  Probe& a = Make("A");
  a.gameObject().tag = "Player";
  Probe& b = Make("B", &a.transform());
  EXPECT_EQ(engine.scene().FindWithTag("Player"), &a.gameObject());
  EXPECT_EQ(engine.scene().FindObjectsOfType<Probe>().size(), 2u);
  b.gameObject().SetActive(false);
  EXPECT_EQ(engine.scene().FindObjectsOfType<Probe>().size(), 1u);
  // Passing true takes in inactive objects, so B counts here although the scene-wide search above
  // skips it.
  EXPECT_EQ(a.gameObject().GetComponentsInChildren<Probe>(true).size(), 2u);
  // The search upwards begins at the object itself, and finds its component even while it is
  // inactive.
  EXPECT_EQ(b.gameObject().GetComponentInParent<Probe>(), &b);
  engine::Destroy(a.gameObject());
  // No frame has run since Destroy, so the object still exists, but lookups already pass over it.
  EXPECT_EQ(engine.scene().FindWithTag("Player"), nullptr);
  EXPECT_EQ(engine.scene().Find("A"), nullptr);
}

}  // namespace
