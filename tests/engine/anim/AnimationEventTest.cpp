// Animation events by operation name, and root motion.

#include <set>

#include "AnimWorld.h"

namespace animtest {

// An event finds its method by the name registered here, not by the C++ name. The layer test in
// AnimatorTest.cpp hears its "Hit 3" through this registration too.
LR_COMPONENT(EventProbe) {
  type.Method("Left", &EventProbe::Left);
  type.Method("Right", &EventProbe::Right);
  type.Method("Hit", &EventProbe::Hit);
  type.Method("Say", &EventProbe::Say);
}

// A second receiver of "Left", and a component with no receivers at all.
class OtherFoot : public Component {
 public:
  int lefts = 0;
  void Left() { ++lefts; }
};
LR_COMPONENT(OtherFoot) {
  type.Method("Left", &OtherFoot::Left);
}

class Deaf : public Component {};
// Registered without methods, so that an event's search by name also has to pass over a component
// that offers nothing.
LR_COMPONENT(Deaf) {}

// Swaps the controller from inside an event, as a special weapon's throw does.
class Swapper : public Component {
 public:
  AnimatorController* next = nullptr;
  // Runs while the animator is still inside the step that fired the event. The zero step makes the
  // new controller current at once, so the outer step returns to an animator whose states have
  // been exchanged under it.
  void Left() {
    auto* animator = GetComponent<Animator>();
    animator->SetController(next);
    animator->Update(0);
  }
};
LR_COMPONENT(Swapper) {
  type.Method("Left", &Swapper::Left);
}

// Switches other animators off and on from inside an event, as a defeat that puts a body
// away does.
class Switcher : public Component {
 public:
  // Both pointers must be set before the first "Left" arrives, as the handler uses them without a
  // check.
  Animator* off = nullptr;
  Animator* on = nullptr;
  void Left() {
    off->SetEnabled(false);
    on->SetEnabled(true);
  }
};
LR_COMPONENT(Switcher) {
  type.Method("Left", &Switcher::Left);
}

// Takes the root motion itself.
class MoveTaker : public Component, public IAnimatorMoveHandler {
 public:
  Vec3 taken{0.0f};
  int calls = 0;
  // Sums the steps, so that a test can compare the whole way travelled, and counts the calls to
  // show that there was one per frame.
  void OnAnimatorMove(Animator& animator) override {
    taken += animator.deltaPosition();
    ++calls;
  }
};
LR_COMPONENT(MoveTaker) {}

namespace {

using Heard = std::vector<std::string>;

// The later event is listed first on purpose of order: the tests expect "Left" before "Right", so
// events must fire by time and not by their place in the list.
constexpr const char* kSteps = R"({
  "layers": [ { "name": "Base", "states": [
    { "name": "Run", "length": 1, "loop": true, "pose": "run",
      "events": [ { "time": 0.75, "function": "Right" }, { "time": 0.25, "function": "Left" } ] } ] } ] })";

// The clip is 1 s long, so normalised times equal seconds. The checks stand at 0.2, 0.3, 0.8 and
// 2.0 s; the last stretch passes 1.25 and 1.75, which adds one more of each.
TEST_F(AnimWorld, EventsFireOncePerPassAtTheirNormalisedTimes) {
  Use(kSteps);
  Play(0.2f);
  EXPECT_TRUE(probe->heard.empty());
  Play(0.1f);
  EXPECT_EQ(probe->heard, (Heard{"Left"}));
  Play(0.5f);
  EXPECT_EQ(probe->heard, (Heard{"Left", "Right"}));
  Play(1.2f);  // across the loop's wrap
  EXPECT_EQ(probe->heard, (Heard{"Left", "Right", "Left", "Right"}));
}

TEST_F(AnimWorld, OneBigStepFiresEveryPassItJumpsOverInOrder) {
  Use(kSteps);
  // A single step of 3.6 s passes 0.25, 0.75, 1.25 and so on up to 3.25, seven events in all; 3.75
  // is not reached.
  anim->Update(3.6f);
  EXPECT_EQ(probe->heard, (Heard{"Left", "Right", "Left", "Right", "Left", "Right", "Left"}));
  // A zero step must not repeat the event that was passed last.
  anim->Update(0);
  EXPECT_EQ(probe->heard.size(), 7u);
}

// The two edge moments of a clip that does not loop: time 0 is its very start and time 1 its end,
// at 0.5 s.
constexpr const char* kJump = R"({
  "layers": [ { "name": "Base", "states": [
    { "name": "Jump", "length": 0.5, "events": [ { "time": 1, "function": "Say", "arg": "landed" },
                                                 { "time": 0, "function": "Say", "arg": "push" } ] } ] } ] })";

TEST_F(AnimWorld, AClipThatEndsFiresItsFirstAndLastMomentsOnce) {
  Use(kJump);
  anim->Update(0);
  EXPECT_TRUE(probe->heard.empty());  // a zero step plays nothing
  // The first step that has a length includes its own starting point, or an event at time 0 would
  // never be heard.
  Play(0.1f);
  EXPECT_EQ(probe->heard, (Heard{"push"}));
  Play(0.5f);
  EXPECT_EQ(probe->heard, (Heard{"push", "landed"}));
  // The state's time runs on past the end here, but the end is crossed only once.
  Play(1);
  EXPECT_EQ(probe->heard, (Heard{"push", "landed"}));
}

// With a length of 0.3 s, "cut" lies at 0.21 s, while "done" and the way out share the same
// moment, 0.3 s.
constexpr const char* kCombo = R"({
  "layers": [ { "name": "Base", "states": [
    { "name": "Slash", "length": 0.3, "events": [ { "time": 0.7, "function": "Say", "arg": "cut" },
                                                  { "time": 1, "function": "Say", "arg": "done" } ] },
    { "name": "Idle", "length": 1, "loop": true } ],
   "transitions": [ { "from": "Slash", "to": "Idle", "hasExitTime": true, "exitTime": 1 } ] } ] })";

TEST_F(AnimWorld, AnEventOnTheExitPointFiresBeforeTheStateIsLeft) {
  Use(kCombo);
  // None of these steps divides 0.3 s, so the exit falls inside a step: with 0.07 it lies between
  // 0.28 and 0.35. That step has to fire "done" for Slash before it spends its remainder in Idle.
  for (float step : {0.07f, 0.11f, 0.13f}) {
    // Starts Slash from the beginning again, since nothing leads back to it from Idle.
    anim->Rebind();
    probe->heard.clear();
    for (int i = 0; i < 10; ++i) anim->Update(step);
    EXPECT_EQ(probe->heard, (Heard{"cut", "done"})) << "steps of " << step << " s";
    EXPECT_EQ(State(), "Idle");
  }
}

// The second "Hit" has no argument, which reaches the method as 0. No component registers the last
// name, so it can only lead to a warning.
constexpr const char* kRelay = R"({
  "layers": [ { "name": "Base", "states": [
    { "name": "Swing", "length": 1, "loop": true,
      "events": [ { "time": 0.1, "function": "Left" }, { "time": 0.2, "function": "Hit", "arg": 2 },
                  { "time": 0.3, "function": "Hit" }, { "time": 0.4, "function": "MeleeAttak" } ] } ] } ] })";

TEST_F(AnimWorld, AnEventCallsEveryComponentOnTheObjectThatRegisteredItsName) {
  auto* other = hero.AddComponent<OtherFoot>();
  hero.AddComponent<Deaf>();
  GameObject& child = engine.scene().CreateObject("hand", &hero.transform());
  auto* childProbe = child.AddComponent<EventProbe>();
  Use(kRelay);
  Play(0.5f);
  EXPECT_EQ(probe->heard, (Heard{"Left", "Hit 2", "Hit 0"}));
  EXPECT_EQ(other->lefts, 1);
  EXPECT_TRUE(childProbe->heard.empty());  // only the animator's own object

  // The clock goes from 0.5 to 1.5 s, which passes "Left" at 1.1 and the unknown name at 1.4. That
  // is its second time round, yet the log must hold one warning, not one per loop.
  Play(1);
  EXPECT_EQ(other->lefts, 2);
  int warnings = 0;
  for (auto& line : engine.log().lines())
    warnings += line.find("'MeleeAttak'") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

// The blend runs from 0.8 to 1.0 s. Attack's "blow" at 0.9 falls inside it, and so does Recover's
// event, at 0.8 + 0.15 = 0.95 s, so both states have to send events during the blend and in that
// order.
constexpr const char* kLeave = R"({
  "layers": [ { "name": "Base", "states": [
    { "name": "Attack", "length": 1, "loop": true,
      "events": [ { "time": 0.05, "function": "Say", "arg": "wind" },
                  { "time": 0.9, "function": "Say", "arg": "blow" } ] },
    { "name": "Recover", "length": 1, "events": [ { "time": 0.15, "function": "Say", "arg": "recover" } ] } ],
   "transitions": [ { "from": "Attack", "to": "Recover", "hasExitTime": true, "exitTime": 0.8,
                      "duration": 0.2 } ] } ] })";

TEST_F(AnimWorld, TheStateBeingLeftKeepsItsEventsUntilTheTransitionEnds) {
  Use(kLeave);
  Play(0.85f);
  EXPECT_TRUE(anim->IsInTransition(0));
  EXPECT_EQ(probe->heard, (Heard{"wind"}));
  Play(1.5f);
  // The blow at 0.9 lands during the blend; the wind-up at 1.05 is past its end.
  EXPECT_EQ(probe->heard, (Heard{"wind", "blow", "recover"}));
}

// "Left" fires at 0.25 s and brings in Jump, whose "push" at time 0 is heard on a later step with
// a length, not on the handler's zero step. At 0.8 s Jump has played about 0.55 s, past its end at
// 0.5, so "landed" has followed.
TEST_F(AnimWorld, AnEventHandlerMaySwapTheControllerItIsCalledFrom) {
  auto* swapper = hero.AddComponent<Swapper>();
  swapper->next = Controller(kJump);
  Use(kSteps);
  Play(0.3f);
  EXPECT_EQ(State(), "Jump");
  EXPECT_EQ(probe->heard, (Heard{"Left", "push"}));
  Play(0.5f);
  EXPECT_EQ(probe->heard, (Heard{"Left", "push", "landed"}));
}

TEST_F(AnimWorld, AnEventMaySwitchOtherAnimatorsOffAndOn) {
  Use(kSteps);
  // Each animator gets a controller of its own. The order of creation matters below, as the hero
  // has to step before these two.
  auto animated = [&](const char* name, bool enabled) {
    auto* a = engine.scene().CreateObject(name).AddComponent<Animator>();
    a->SetController(Controller(kSteps));
    a->SetEnabled(enabled);
    return a;
  };
  Animator* later = animated("later", true);  // steps after the hero
  Animator* waiting = animated("waiting", false);
  auto* switcher = hero.AddComponent<Switcher>();
  switcher->off = later;
  switcher->on = waiting;
  Play(0.3f);  // the hero's Left fires in the 15th frame of 18
  EXPECT_EQ(probe->heard, (Heard{"Left"}));
  // Switched off during the 15th frame, before its own turn came, so it has made 14 steps.
  EXPECT_NEAR(later->GetCurrentStateInfo(0).normalizedTime, 14 / 60.0, 1e-4);
  // Switched on during the 15th frame, it does not step in that frame any more; frames 16 to 18
  // give it three steps.
  EXPECT_NEAR(waiting->GetCurrentStateInfo(0).normalizedTime, 3 / 60.0, 1e-4);
}

// "blow" comes 0.25 s into the swing, a moment that a character stepping every fourth frame could
// reach late.
constexpr const char* kFarSwing = R"({
  "parameters": [ { "name": "attack", "type": "trigger" } ],
  "layers": [ { "name": "Base", "states": [
    { "name": "Idle", "length": 1, "loop": true, "pose": "idle" },
    { "name": "Swing", "length": 0.5, "pose": "attack",
      "events": [ { "time": 0.5, "function": "Say", "arg": "blow" } ] } ],
   "transitions": [
    { "from": "Idle", "to": "Swing", "conditions": [ { "parameter": "attack" } ] },
    { "from": "Swing", "to": "Idle", "hasExitTime": true, "exitTime": 1 } ] } ] })";

TEST_F(AnimWorld, AFarAnimatorStepsLessOftenYetStrikesOnTheSameFrame) {
  // The same character near (every frame) and far (every fourth frame while idling).
  GameObject& farObject = engine.scene().CreateObject("far");
  auto* far = farObject.AddComponent<Animator>();
  auto* farProbe = farObject.AddComponent<EventProbe>();
  Use(kFarSwing);
  // Both animators run from one controller, so state, time and triggers must be held by the
  // animator and not by the controller.
  far->SetController(anim->controller);
  far->stepInterval = 4;

  std::set<float> shownTimes;
  // Frames 60 to 99 compare the clocks while idling: the far one may trail by up to three frames
  // and never lead. The comparison of what was heard runs on every frame, and it is what catches a
  // late blow.
  auto frame = [&](int n) {
    engine.Frame(1 / 60.f);
    const float near = anim->GetCurrentStateInfo(0).normalizedTime;
    const float seen = far->GetCurrentStateInfo(0).normalizedTime;
    if (State() == "Idle" && n >= 60 && n < 100) {
      shownTimes.insert(seen);
      EXPECT_LE(seen, near + 1e-5f) << "frame " << n;
      EXPECT_GE(seen, near - 3 / 60.f - 1e-5f) << "frame " << n;
    }
    EXPECT_EQ(farProbe->heard, probe->heard) << "frame " << n;
  };
  for (int n = 0; n < 100; ++n) frame(n);
  // Forty frames at one step in four show about ten different times; the margin of one allows for
  // where the window begins within a group of four.
  EXPECT_LE(shownTimes.size(), 11u) << "40 idle frames in steps of four";
  EXPECT_GE(shownTimes.size(), 9u);

  for (int strike = 0; strike < 2; ++strike) {
    anim->SetTrigger("attack");
    far->SetTrigger("attack");
    // Told something, it plays the time it kept first: both stand at the same moment.
    EXPECT_NEAR(far->GetCurrentStateInfo(0).normalizedTime,
                anim->GetCurrentStateInfo(0).normalizedTime, 1e-5f);
    // Fifty frames are about 0.83 s, longer than the 0.5 s swing, so both are back in Idle before
    // the next strike. Numbers from 100 up keep the idle comparison out of it.
    for (int n = 0; n < 50; ++n) {
      frame(100 + n);
      if (far->GetCurrentStateInfo(0).name == "Swing") {
        EXPECT_NEAR(far->GetCurrentStateInfo(0).normalizedTime,
                    anim->GetCurrentStateInfo(0).normalizedTime, 1e-5f);
      }
    }
  }
  EXPECT_EQ(probe->heard, (Heard{"blow", "blow"}));
}

// The root motion is the way covered by the whole clip: 2 up and 1 forward in 1 s.
constexpr const char* kClimbUp = R"({
  "layers": [ { "name": "Base", "states": [
    { "name": "ClimbUp", "length": 1, "pose": "climb_up", "rootMotion": [0, 2, 1] } ] } ] })";

TEST_F(AnimWorld, RootMotionMovesTheObjectAlongItsOwnAxesOnlyWhenSwitchedOn) {
  enum Handler { kNone, kOn, kOff };
  struct Case {
    bool applyRootMotion;
    Handler handler;
    Vec3 moved, taken;
  };
  // Half the clip moves 1 up and 0.5 forward, and the turn of 90 degrees makes forward +X, hence
  // {0.5, 1, 0}. An enabled handler takes the motion whatever the switch says, and the object then
  // stays put; a disabled one counts as none.
  const Case cases[] = {
      {true, kNone, {0.5f, 1, 0}, {0, 0, 0}}, {false, kNone, {0, 0, 0}, {0, 0, 0}},
      {true, kOn, {0, 0, 0}, {0.5f, 1, 0}},   {false, kOn, {0, 0, 0}, {0.5f, 1, 0}},
      {true, kOff, {0.5f, 1, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    // A world for each case, so that position and handler start afresh. The controllers belong to
    // the fixture and outlive it.
    Engine world;
    GameObject& climber = world.scene().CreateObject("climber");
    climber.transform().SetEulerAngles({0, 90, 0});  // facing +X
    auto* animator = climber.AddComponent<Animator>();
    MoveTaker* taker = c.handler != kNone ? climber.AddComponent<MoveTaker>() : nullptr;
    if (c.handler == kOff) taker->SetEnabled(false);
    animator->applyRootMotion = c.applyRootMotion;
    animator->SetController(Controller(kClimbUp));
    for (int frame = 0; frame < 30; ++frame) world.Frame(1 / 60.f);

    const std::string label =
        std::string(c.applyRootMotion ? "on" : "off") + ", handler " + std::to_string(c.handler);
    // The step of the last frame alone: a sixtieth of the clip's way, turned into world axes. It
    // is filled in even in the cases where the object does not move.
    Vec3 step = animator->deltaPosition();
    EXPECT_NEAR(step.x, 1 / 60.f, 1e-4f) << label;
    EXPECT_NEAR(step.y, 2 / 60.f, 1e-4f) << label;
    EXPECT_NEAR(step.z, 0, 1e-4f) << label;
    Vec3 p = climber.transform().position();
    EXPECT_NEAR(glm::length(p - c.moved), 0, 1e-3f) << label;
    if (taker) {
      EXPECT_NEAR(glm::length(taker->taken - c.taken), 0, 1e-3f) << label;
      EXPECT_EQ(taker->calls, c.handler == kOn ? 30 : 0) << label;
    }
  }
}

TEST_F(AnimWorld, AClipThatEndsStopsMovingItsObject) {
  anim->applyRootMotion = true;
  Use(kClimbUp);
  Play(1.5f);
  Vec3 p = hero.transform().position();
  EXPECT_NEAR(p.y, 2, 1e-3f);
  EXPECT_NEAR(p.z, 1, 1e-3f);
  // Past the end the step is zero rather than the last one kept, so applying it by hand below
  // cannot push the object further.
  EXPECT_FLOAT_EQ(glm::length(anim->deltaPosition()), 0);
  anim->ApplyBuiltinRootMotion();
  EXPECT_NEAR(hero.transform().position().y, 2, 1e-3f);
}

}  // namespace
}  // namespace animtest
