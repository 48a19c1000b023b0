// Event lists: calls bound in data and listeners added by code, invoked in order.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/data/SceneLoader.h"
#include "engine/event/EventList.h"

using namespace engine;
using testing::ElementsAre;

namespace eventtest {

// Writes down every bound call it receives.
class Door : public Component {
 public:
  // One list serves all doors, so the order of calls across different targets can be compared. It
  // outlives each test's engine and has to be emptied between tests.
  static inline std::vector<std::string> heard;
  void Open() { heard.push_back(name() + ".Open"); }
  void Lock(int code) { heard.push_back(name() + ".Lock " + std::to_string(code)); }
  void Say(std::string line) { heard.push_back(name() + ".Say " + line); }
  // std::to_string writes six decimals, so a level of 0.5 is recorded as "0.500000".
  void Dim(float level) { heard.push_back(name() + ".Dim " + std::to_string(level)); }
  // A null argument is written down as "nobody" instead of being dereferenced.
  void Follow(GameObject* who) {
    heard.push_back(name() + ".Follow " + (who ? who->name : "nobody"));
  }
};

// Carries the event lists the scene binds.
class Switch : public Component {
 public:
  EventList<> onPress;
  EventList<int> onCode;
};

}  // namespace eventtest

// Calls in the scene text find their method by the strings given here. The parameters are none,
// int, string, float and object pointer, so each bound argument needs a different conversion.
LR_COMPONENT(eventtest::Door) {
  type.Method("Open", &eventtest::Door::Open);
  type.Method("Lock", &eventtest::Door::Lock);
  type.Method("Say", &eventtest::Door::Say);
  type.Method("Dim", &eventtest::Door::Dim);
  type.Method("Follow", &eventtest::Door::Follow);
}

LR_COMPONENT(eventtest::Switch) {
  type.Field("onPress", &eventtest::Switch::onPress);
  type.Field("onCode", &eventtest::Switch::onCode);
}

namespace {

using eventtest::Door;
using eventtest::Switch;

class EventLists : public testing::Test {
 protected:
  EventLists() { Door::heard.clear(); }
  // The two arguments are pasted into the scene text as raw JSON arrays. Button comes third, after
  // both doors, which is why error messages place its lists under /objects/2/components/0. The
  // returned Switch belongs to the engine's scene.
  Switch& Load(const std::string& onPress, const std::string& onCode = "[]") {
    LoadSceneJson(engine,
                  Json::parse(R"({"objects": [
        {"name": "Gate", "components": [{"type": "eventtest::Door"}]},
        {"name": "Hatch", "components": [{"type": "eventtest::Door"}]},
        {"name": "Button", "components": [{"type": "eventtest::Switch", "onPress": )" +
                              onPress + R"(, "onCode": )" + onCode + "}]}]}"),
                  "scene.json");
    return *engine.scene().Find("Button")->GetComponent<Switch>();
  }
  Engine engine;
};

// A method may be named alone, as "Open", or with its component type in front, as
// "eventtest::Door.Follow". An object argument is written as a path and arrives as a pointer.
TEST_F(EventLists, BoundCallsRunInOrderWithTheirConstantArguments) {
  Switch& button = Load(R"([
      {"target": "Gate", "method": "Open"},
      {"target": "Hatch", "method": "Say", "arg": "mind the gap"},
      {"target": "Gate", "method": "Lock", "arg": 1234},
      {"target": "Hatch", "method": "Dim", "arg": 0.5},
      {"target": "Gate", "method": "eventtest::Door.Follow", "arg": {"object": "Hatch"}}])");
  button.onPress.Invoke();
  EXPECT_THAT(Door::heard, ElementsAre("Gate.Open", "Hatch.Say mind the gap", "Gate.Lock 1234",
                                       "Hatch.Dim 0.500000", "Gate.Follow Hatch"));
}

// Gate's call has no "arg" and receives the invoked 42, while Hatch's call keeps its own 7 and
// ignores the 42.
TEST_F(EventLists, MethodsWithoutAConstantArgumentGetTheInvokedOne) {
  Switch& button = Load("[]", R"([
      {"target": "Gate", "method": "Lock"},
      {"target": "Hatch", "method": "Lock", "arg": 7}])");
  button.onCode.Invoke(42);
  EXPECT_THAT(Door::heard, ElementsAre("Gate.Lock 42", "Hatch.Lock 7"));
}

TEST_F(EventLists, ListenersAddedByCodeRunAfterTheBoundCallsInOrder) {
  Switch& button = Load(R"([{"target": "Gate", "method": "Open"}])");
  button.onPress.AddListener([] { Door::heard.push_back("first listener"); });
  button.onPress.AddListener([] { Door::heard.push_back("second listener"); });
  button.onPress.Invoke();
  EXPECT_THAT(Door::heard, ElementsAre("Gate.Open", "first listener", "second listener"));
  button.onPress.RemoveAllListeners();
  button.onPress.Invoke();
  // The first invocation left three entries. RemoveAllListeners drops the two added by code but
  // keeps the bound call, which adds the fourth.
  EXPECT_EQ(Door::heard.size(), 4u);
}

TEST_F(EventLists, ListenersMayAddOrRemoveListenersWhileInvoked) {
  EventList<int> onKill;
  std::vector<int> seen;
  onKill.AddListener([&](int n) {
    seen.push_back(n);
    // Enough new listeners to move the list in memory while this one runs.
    for (int i = 0; i < 16; ++i) onKill.AddListener([&](int m) { seen.push_back(-m); });
  });
  onKill.AddListener([&](int n) { seen.push_back(n * 10); });
  // The first listener records 1 and adds sixteen more, then the second records 10. If the new
  // ones ran at once, sixteen entries of -1 would follow.
  onKill.Invoke(1);
  EXPECT_THAT(seen, ElementsAre(1, 10));  // the new ones wait for the next invocation

  EventList<> onQuit;
  int calls = 0;
  onQuit.AddListener([&] {
    ++calls;
    onQuit.RemoveAllListeners();
  });
  onQuit.AddListener([&] { ++calls; });
  // The first listener empties the list while it runs, yet the second is still called, making 2.
  // The next invocation finds no listeners and leaves the count there.
  onQuit.Invoke();
  onQuit.Invoke();
  EXPECT_EQ(calls, 2);  // this invocation still reaches everyone it began with
}

TEST_F(EventLists, ACallToADestroyedTargetIsSkipped) {
  Switch& button = Load(R"([{"target": "Gate", "method": "Open"},
                            {"target": "Hatch", "method": "Open"}])");
  // Gate stands first in the list, so hearing from Hatch shows that a skipped call doesn't stop
  // the ones after it. The frame is needed because destruction is carried out at its end.
  Destroy(*engine.scene().Find("Gate"));
  engine.Frame(1 / 60.f);
  button.onPress.Invoke();
  EXPECT_THAT(Door::heard, ElementsAre("Hatch.Open"));
}

TEST_F(EventLists, ClonesCallTheirOwnCopiesOfTargetsInsideTheTree) {
  GameObject& original = engine.scene().CreateObject("Trap");
  GameObject& inner = engine.scene().CreateObject("Spring", &original.transform());
  inner.AddComponent<Door>();
  GameObject& outside = engine.scene().CreateObject("Alarm");
  outside.AddComponent<Door>();
  Switch* trigger = original.AddComponent<Switch>();
  // The last value is true just for the call that carries a constant argument. Targets and that
  // argument are both references, and cloning redirects those that point into the copied tree:
  // Spring becomes the copy's Spring, while Alarm stays the same object.
  trigger->onPress.calls = {{Ref<GameObject>(inner), "", "Open", {}, false},
                            {Ref<GameObject>(outside), "", "Open", {}, false},
                            {Ref<GameObject>(outside), "", "Follow", Ref<GameObject>(inner), true}};
  GameObject& copy = Instantiate(original);
  copy.name = "Trap 2";
  // Names are read when a call is heard, so renaming after the copy is enough to tell its Spring
  // from the original's.
  copy.transform().Find("Spring")->gameObject().name = "Spring 2";
  copy.GetComponent<Switch>()->onPress.Invoke();
  EXPECT_THAT(Door::heard, ElementsAre("Spring 2.Open", "Alarm.Open", "Alarm.Follow Spring 2"));
}

struct BadCall {
  std::string calls;
  std::string message;
};

class BadCalls : public EventLists, public testing::WithParamInterface<BadCall> {};

// Reaching FAIL means that the text loaded. The message is matched as a substring, so a case may
// give just its tail.
TEST_P(BadCalls, NameTheFileAndThePlace) {
  try {
    Load(GetParam().calls);
    FAIL() << "loaded";
  } catch (const LoadError& e) {
    EXPECT_THAT(e.what(), testing::HasSubstr(GetParam().message));
  }
}

// Places count from zero: Button is object 2, its Switch is component 0, and the last number is
// the call within the list. The final case passes an object instead of an array, so its place ends
// at onPress.
INSTANTIATE_TEST_SUITE_P(
    EventLists, BadCalls,
    testing::Values(
        BadCall{R"([{"target": "Gate", "method": "Slam"}])",
                "scene.json: at /objects/2/components/0/onPress/0/method: no component on 'Gate' "
                "has a bindable method 'Slam'"},
        BadCall{R"([{"target": "Nowhere", "method": "Open"}])",
                "scene.json: at /objects/2/components/0/onPress/0/target: no object at path "
                "'Nowhere'"},
        BadCall{R"([{"method": "Open"}])", "/onPress/0/target: a call needs a target"},
        BadCall{R"([{"target": "Gate", "method": "Open", "when": 1}])",
                "/onPress/0/when: unknown key 'when'"},
        BadCall{R"({"target": "Gate"})", "/onPress: expected an array of calls, found object"}));

}  // namespace
