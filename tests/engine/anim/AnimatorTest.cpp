// The state machine: parameters, conditions, triggers, exit times, transitions, layers,
// rebinding, swapping controllers and playback speed.

#include "AnimWorld.h"
#include "engine/core/Time.h"

namespace animtest {
namespace {

// Counts lines that contain the text, so a line with two matches still counts once.
int LinesWith(Engine& engine, const std::string& text) {
  int n = 0;
  for (auto& line : engine.log().lines()) n += line.find(text) != std::string::npos;
  return n;
}

// The bool, float and int defaults all differ from false and 0, so a default that was not read
// would show.
constexpr const char* kParameters = R"({
  "parameters": [ { "name": "isRunning", "type": "bool", "default": true },
                  { "name": "velY", "type": "float", "default": 1 },
                  { "name": "combo", "type": "int", "default": 2 },
                  { "name": "attack", "type": "trigger" } ],
  "layers": [ { "name": "Base", "states": [ { "name": "Idle", "length": 1, "loop": true } ] } ] })";

TEST_F(AnimWorld, ParametersStartAtTheirDefaultsAndKeepWhatIsSet) {
  Use(kParameters);
  EXPECT_TRUE(anim->GetBool("isRunning"));
  EXPECT_FLOAT_EQ(anim->GetFloat("velY"), 1);
  EXPECT_EQ(anim->GetInteger("combo"), 2);

  anim->SetBool("isRunning", false);
  anim->SetFloat("velY", -0.5f);
  anim->SetInteger("combo", 7);
  // Thirty frames between setting and reading show that stepping does not put values back to their
  // defaults.
  Play(0.5f);
  EXPECT_FALSE(anim->GetBool("isRunning"));
  EXPECT_FLOAT_EQ(anim->GetFloat("velY"), -0.5f);
  EXPECT_EQ(anim->GetInteger("combo"), 7);
}

// "isRuning" is declared nowhere, while "isRunning" exists as a bool. A wrong name and a wrong
// kind take different ways to the same result: the value stays, and there is one warning for each
// name.
TEST_F(AnimWorld, UnknownOrMismatchedParametersChangeNothingAndWarnOnce) {
  Use(kParameters);
  for (int frame = 0; frame < 3; ++frame) {
    anim->SetBool("isRuning", false);
    Play(1 / 60.f);
  }
  anim->SetFloat("isRunning", 0);  // a bool, not a float
  EXPECT_TRUE(anim->GetBool("isRunning"));
  EXPECT_FALSE(anim->GetBool("isRuning"));
  EXPECT_FALSE(anim->HasParameter("isRuning"));
  // Checked last, so the three calls in the loop and the reads just above are all covered by the
  // one warning.
  EXPECT_EQ(LinesWith(engine, "'isRuning'"), 1);
  EXPECT_EQ(LinesWith(engine, "'isRunning'"), 1);
}

// The order of the list decides, since several entries can hold at once: a count of 3 satisfies
// both Three and NotZero. Nothing leads out of the other states, so a test has to rebind to get
// back to Idle.
constexpr const char* kBranches = R"({
  "parameters": [ { "name": "flag", "type": "bool" }, { "name": "speed", "type": "float" },
                  { "name": "count", "type": "int" } ],
  "layers": [ { "name": "Base", "states": [
    { "name": "Idle", "length": 1, "loop": true }, { "name": "Both", "length": 1 },
    { "name": "Flag", "length": 1 }, { "name": "Fast", "length": 1 }, { "name": "Back", "length": 1 },
    { "name": "Three", "length": 1 }, { "name": "Many", "length": 1 },
    { "name": "Negative", "length": 1 }, { "name": "NotZero", "length": 1 } ],
   "transitions": [
    { "from": "Idle", "to": "Both", "conditions": [ { "parameter": "flag", "equals": true },
                                                   { "parameter": "speed", "greater": 5 } ] },
    { "from": "Idle", "to": "Flag", "conditions": [ { "parameter": "flag", "equals": true } ] },
    { "from": "Idle", "to": "Fast", "conditions": [ { "parameter": "speed", "greater": 0.5 } ] },
    { "from": "Idle", "to": "Back", "conditions": [ { "parameter": "speed", "less": -0.5 } ] },
    { "from": "Idle", "to": "Three", "conditions": [ { "parameter": "count", "equals": 3 } ] },
    { "from": "Idle", "to": "Many", "conditions": [ { "parameter": "count", "greater": 10 } ] },
    { "from": "Idle", "to": "Negative", "conditions": [ { "parameter": "count", "less": 0 } ] },
    { "from": "Idle", "to": "NotZero", "conditions": [ { "parameter": "count", "notEquals": 0 } ] }
   ] } ] })";

TEST_F(AnimWorld, ConditionsPickTheFirstTransitionWhoseTestsAllHold) {
  // One float carries all three kinds of value; the loop below turns it into a bool or an int by
  // the parameter's name.
  struct Set {
    const char* parameter;
    float value;
  };
  struct Case {
    std::vector<Set> values;
    const char* state;
  };
  // With flag set and speed 6, Both, Flag and Fast all hold, and Both wins because it is listed
  // first. With speed 6 alone Both fails on its flag, so Fast is taken. Each limit is tried
  // exactly on it and just past it.
  const Case cases[] = {
      {{}, "Idle"},
      {{{"flag", 1}}, "Flag"},
      {{{"flag", 1}, {"speed", 6}}, "Both"},
      {{{"speed", 6}}, "Fast"},
      {{{"speed", 0.5f}}, "Idle"},  // greater is strict
      {{{"speed", 0.6f}}, "Fast"},
      {{{"speed", -0.5f}}, "Idle"},
      {{{"speed", -0.6f}}, "Back"},
      {{{"count", 3}}, "Three"},
      {{{"count", 11}}, "Many"},
      {{{"count", -1}}, "Negative"},
      {{{"count", 5}}, "NotZero"},
  };
  Use(kBranches);
  for (const Case& c : cases) {
    // Puts state and values back, or the flag of one case would decide the next.
    anim->Rebind();
    std::string label;
    for (const Set& s : c.values) {
      label += std::string(s.parameter) + "=" + std::to_string(s.value) + " ";
      if (std::string(s.parameter) == "flag") anim->SetBool(s.parameter, s.value != 0);
      if (std::string(s.parameter) == "speed") anim->SetFloat(s.parameter, s.value);
      if (std::string(s.parameter) == "count") anim->SetInteger(s.parameter, int(s.value));
    }
    // These transitions have neither exit time nor duration, so a step of no length is enough to
    // take them.
    anim->Update(0);
    EXPECT_EQ(State(), c.state) << label;
  }
}

// The 30 idle steps matter: an animator that stops testing conditions while nothing changes has to
// notice a new value in the very next step.
TEST_F(AnimWorld, AStateLeftAloneLeavesAtTheFirstStepAfterAValueChanges) {
  // Many steps with nothing to take first, then each kind of value changed in turn.
  struct Case {
    const char* what;
    void (*set)(Animator&);
    const char* state;
  };
  const Case cases[] = {
      {"a bool", [](Animator& a) { a.SetBool("flag", true); }, "Flag"},
      {"a float", [](Animator& a) { a.SetFloat("speed", 0.6f); }, "Fast"},
      {"an int", [](Animator& a) { a.SetInteger("count", 3); }, "Three"},
      {"a float set twice, to the same value last",
       [](Animator& a) {
         a.SetFloat("speed", 0.2f);
         a.SetFloat("speed", 0.2f);
       },
       "Idle"},
  };
  Use(kBranches);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    anim->Rebind();
    Play(0.5f);
    ASSERT_EQ(State(), "Idle");
    c.set(*anim);
    anim->Update(1 / 60.f);
    EXPECT_EQ(State(), c.state);
  }
  // Back to nothing that holds after a change, then a value that holds again.
  anim->Rebind();
  // A change that led nowhere must not hide the next one: 0.2 is below the limit of 0.5, and 0.7
  // is above it.
  anim->SetFloat("speed", 0.2f);
  Play(0.2f);
  anim->SetFloat("speed", 0.7f);
  anim->Update(1 / 60.f);
  EXPECT_EQ(State(), "Fast");
}

// Swing has a way out by time only and none that tests "attack", so a trigger set during the swing
// finds no taker until Idle is back.
constexpr const char* kSwing = R"({
  "parameters": [ { "name": "attack", "type": "trigger" } ],
  "layers": [ { "name": "Base", "states": [
    { "name": "Idle", "length": 1, "loop": true, "pose": "idle" },
    { "name": "Swing", "length": 0.5, "pose": "attack" } ],
   "transitions": [
    { "from": "Idle", "to": "Swing", "conditions": [ { "parameter": "attack" } ] },
    { "from": "Swing", "to": "Idle", "hasExitTime": true, "exitTime": 1 } ] } ] })";

TEST_F(AnimWorld, ATriggerIsConsumedByTheTransitionThatTakesIt) {
  Use(kSwing);
  anim->SetTrigger("attack");
  Play(0.1f);
  EXPECT_EQ(State(), "Swing");
  Play(0.5f);
  EXPECT_EQ(State(), "Idle");
  // A second with no new trigger: were the first one still set, Idle would go straight into
  // another swing.
  Play(1);
  EXPECT_EQ(State(), "Idle");  // one swing per trigger
}

TEST_F(AnimWorld, ATriggerSetMidSwingWaitsUntilItCanBeUsedUnlessReset) {
  Use(kSwing);
  anim->SetTrigger("attack");
  Play(0.1f);
  anim->SetTrigger("attack");  // no transition from Swing tests it: it stays set
  Play(0.5f);
  // At about 0.6 s the first swing has ended and the waiting trigger has started another from
  // Idle. That one is some 0.1 s into its 0.5 s, near 0.2; the first would stand past 1, so the
  // limit of 0.5 tells the two apart.
  EXPECT_EQ(State(), "Swing");
  EXPECT_LT(anim->GetCurrentStateInfo(0).normalizedTime, 0.5f);  // the second swing

  // Lets the second swing end, so that the reset is tried from Idle, where a trigger left set
  // would be taken at once.
  Play(1);
  anim->SetTrigger("attack");
  anim->ResetTrigger("attack");
  Play(0.5f);
  EXPECT_EQ(State(), "Idle");
}

// The default state is the second in the list, so an animator that simply began with the first
// would fail.
constexpr const char* kExit = R"({
  "layers": [ { "name": "Base", "defaultState": "Dash", "states": [
    { "name": "Idle", "length": 1, "loop": true },
    { "name": "Dash", "length": 1 } ],
   "transitions": [
    { "from": "Dash", "to": "Idle", "hasExitTime": true, "exitTime": 0.75 } ] } ] })";

// The way out lies at 0.75 s. The checks at 0.7 and 0.8 s stand on either side of it, and the
// second leaves 0.05 s to Idle.
TEST_F(AnimWorld, AnExitTimeTransitionLeavesWhenTheClipReachesIt) {
  Use(kExit);
  Play(0.7f);
  EXPECT_EQ(State(), "Dash");
  EXPECT_NEAR(anim->GetCurrentStateInfo(0).normalizedTime, 0.7f, 0.01f);
  Play(0.1f);
  EXPECT_EQ(State(), "Idle");
  // The time past the exit point plays on in the next state.
  EXPECT_NEAR(anim->GetCurrentStateInfo(0).normalizedTime, 0.05f, 0.01f);
}

TEST_F(AnimWorld, OneBigStepPlaysThroughTheExitAndOnInTheNextState) {
  Use(kExit);
  anim->Update(2.0f);
  EXPECT_EQ(State(), "Idle");
  // Of the 2 s, Dash uses 0.75 and Idle gets 1.25. The value is not wrapped to 0.25: the
  // normalised time of a loop counts whole passes too.
  EXPECT_NEAR(anim->GetCurrentStateInfo(0).normalizedTime, 1.25f, 1e-4f);
}

// The exit point comes round once per loop, at 0.5, 1.5 and so on, and the condition is tested
// when it is passed.
constexpr const char* kLoopExit = R"({
  "parameters": [ { "name": "stop", "type": "bool" } ],
  "layers": [ { "name": "Base", "states": [
    { "name": "Run", "length": 1, "loop": true }, { "name": "Stop", "length": 1 } ],
   "transitions": [ { "from": "Run", "to": "Stop", "hasExitTime": true, "exitTime": 0.5,
                      "conditions": [ { "parameter": "stop", "equals": true } ] } ] } ] })";

TEST_F(AnimWorld, ALoopingExitTimeWithAConditionWaitsForTheNextLoop) {
  Use(kLoopExit);
  Play(0.6f);
  anim->SetBool("stop", true);  // just after this loop's exit point
  // The clock stands at 1.4 s. The bool has been true since 0.6, but the next exit point is at
  // 1.5, so Run must go on.
  Play(0.8f);
  EXPECT_EQ(State(), "Run");
  Play(0.2f);
  EXPECT_EQ(State(), "Stop");
  // At 1.6 s Stop has had the 0.1 s since the exit point.
  EXPECT_NEAR(anim->GetCurrentStateInfo(0).normalizedTime, 0.1f, 0.02f);
}

// Run lasts 0.8 s and Idle 1 s, so a normalised time worked out with the wrong state's length
// would show.
constexpr const char* kBlend = R"({
  "parameters": [ { "name": "isRunning", "type": "bool" } ],
  "layers": [ { "name": "Base", "states": [
    { "name": "Idle", "length": 1, "loop": true }, { "name": "Run", "length": 0.8, "loop": true } ],
   "transitions": [
    { "from": "Idle", "to": "Run", "duration": 0.25,
      "conditions": [ { "parameter": "isRunning", "equals": true } ] },
    { "from": "Run", "to": "Idle", "duration": 0.25,
      "conditions": [ { "parameter": "isRunning", "equals": false } ] } ] } ] })";

TEST_F(AnimWorld, ATransitionTakesItsDurationAndCannotBeInterrupted) {
  Use(kBlend);
  EXPECT_FALSE(anim->IsInTransition(0));
  anim->SetBool("isRunning", true);
  // During a blend the state being left remains the current one and the target is the next one,
  // and both clocks run: 0.1 s is 0.1 of Idle and 0.125 of Run.
  Play(0.1f);
  EXPECT_TRUE(anim->IsInTransition(0));
  EXPECT_EQ(State(), "Idle");
  EXPECT_EQ(anim->GetNextStateInfo(0).name, "Run");
  EXPECT_NEAR(anim->GetNextStateInfo(0).normalizedTime, 0.1f / 0.8f, 0.01f);
  EXPECT_NEAR(anim->GetCurrentStateInfo(0).normalizedTime, 0.1f, 0.01f);

  // The condition for the way in no longer holds, and the way back would, but the blend has to
  // finish first.
  anim->SetBool("isRunning", false);
  Play(0.1f);
  EXPECT_TRUE(anim->IsInTransition(0));
  EXPECT_EQ(anim->GetNextStateInfo(0).name, "Run");

  Play(0.1f);  // Run is reached, and its own way back starts at once
  EXPECT_EQ(State(), "Run");
  // Run's clock started with the blend, not at its end, so after 0.3 s it stands at 0.375.
  EXPECT_NEAR(anim->GetCurrentStateInfo(0).normalizedTime, 0.3f / 0.8f, 0.01f);
  EXPECT_EQ(anim->GetNextStateInfo(0).name, "Idle");
  Play(0.3f);
  EXPECT_FALSE(anim->IsInTransition(0));
  EXPECT_EQ(State(), "Idle");
  // Outside a transition there is no next state, which shows as an empty name and not as the last
  // target.
  EXPECT_TRUE(anim->GetNextStateInfo(0).name.empty());
}

// Upper starts with no weight, and its Empty state has no pose. Those are two separate reasons for
// the base layer's pose to show, and the test below goes through both.
constexpr const char* kLayers = R"({
  "parameters": [ { "name": "attack", "type": "trigger" } ],
  "layers": [
   { "name": "Base", "states": [ { "name": "Idle", "length": 1, "loop": true, "pose": "idle" } ] },
   { "name": "Upper", "weight": 0, "states": [
     { "name": "Empty", "length": 1, "loop": true },
     { "name": "Swing", "length": 0.5, "pose": "attack",
       "events": [ { "time": 0.5, "function": "Hit", "arg": 3 } ] } ],
    "transitions": [
     { "from": "Empty", "to": "Swing", "conditions": [ { "parameter": "attack" } ] },
     { "from": "Swing", "to": "Empty", "hasExitTime": true, "exitTime": 1 } ] } ] })";

TEST_F(AnimWorld, ALayerWithoutWeightPlaysUnseenAndReachesNoEvents) {
  Use(kLayers);
  EXPECT_EQ(anim->layerCount(), 2);
  EXPECT_EQ(anim->GetLayerIndex("Upper"), 1);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(0), 1);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0);

  // The layer's state machine runs at weight 0 as well: it takes the trigger, swings and returns
  // to Empty. Just its pose and its "Hit" are held back.
  anim->SetTrigger("attack");
  Play(0.1f);
  EXPECT_EQ(State(1), "Swing");
  EXPECT_EQ(anim->GetPoseStateInfo().pose, "idle");
  Play(0.5f);
  EXPECT_EQ(State(1), "Empty");
  EXPECT_TRUE(probe->heard.empty());

  anim->SetLayerWeight(1, 1);
  anim->SetTrigger("attack");
  Play(0.1f);
  EXPECT_EQ(anim->GetPoseStateInfo().pose, "attack");
  Play(0.2f);
  // The event lies 0.25 s into the swing and is heard by 0.3 s, now that the layer has weight. The
  // list holds one entry, so the unseen swing was not made up for.
  EXPECT_EQ(probe->heard, std::vector<std::string>{"Hit 3"});
  Play(0.3f);
  EXPECT_EQ(anim->GetPoseStateInfo().pose, "idle");  // the empty state shows the base layer
}

TEST_F(AnimWorld, TheShownPoseIsThePoseStateWithoutItsNames) {
  Use(kLayers);
  anim->SetLayerWeight(1, 1);
  // The third round has no new trigger but still falls within the 0.5 s swing, so the pose
  // "attack" is compared at two different times.
  for (bool swing : {false, true, false}) {
    if (swing) anim->SetTrigger("attack");
    Play(0.15f);
    const AnimatorStateInfo info = anim->GetPoseStateInfo();
    float time = -1;
    EXPECT_EQ(anim->ShownPose(time), info.pose);
    EXPECT_FLOAT_EQ(time, info.normalizedTime);
  }
  anim->controller = nullptr;
  float time = -1;
  EXPECT_EQ(anim->ShownPose(time), "");
  // Without a controller the time handed in is left as it was, so a caller must look at the pose
  // before using it.
  EXPECT_FLOAT_EQ(time, -1);
}

TEST_F(AnimWorld, LayerWeightsStayBetweenZeroAndOne) {
  Use(kLayers);
  anim->SetLayerWeight(1, 7);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 1);
  anim->SetLayerWeight(1, -2);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0);
  // The base layer keeps its full weight whatever is asked for.
  anim->SetLayerWeight(0, 0.2f);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(0), 1);
  anim->SetLayerWeight(5, 1);  // no such layer
  EXPECT_EQ(anim->layerCount(), 2);
  // Questions about a layer that does not exist get an empty answer, so callers need no range
  // check before them.
  EXPECT_FALSE(anim->IsInTransition(5));
  EXPECT_TRUE(anim->GetCurrentStateInfo(5).name.empty());
}

// Run comes first in the list but Idle is the default, so a rebind that went to the first state
// would be noticed. Defeat can be entered from any state through its trigger.
constexpr const char* kRespawn = R"({
  "parameters": [ { "name": "isRunning", "type": "bool" }, { "name": "defeat", "type": "trigger" } ],
  "layers": [
   { "name": "Base", "defaultState": "Idle", "states": [
     { "name": "Run", "length": 0.8, "loop": true, "pose": "run" },
     { "name": "Idle", "length": 1, "loop": true, "pose": "idle" },
     { "name": "Defeat", "length": 1.5, "pose": "defeat" } ],
    "transitions": [
     { "from": "Idle", "to": "Run", "duration": 0.1,
       "conditions": [ { "parameter": "isRunning", "equals": true } ] } ],
    "anyState": [ { "to": "Defeat", "duration": 0.2, "conditions": [ { "parameter": "defeat" } ] } ] },
   { "name": "Upper", "weight": 0, "states": [ { "name": "Empty", "length": 1, "loop": true } ] } ] })";

TEST_F(AnimWorld, RebindAndAZeroTimeStepPutTheAnimatorBackInItsFirstState) {
  Use(kRespawn);
  anim->SetBool("isRunning", true);
  anim->SetLayerWeight(1, 1);
  Play(0.5f);
  EXPECT_EQ(State(), "Run");
  // Rebinds in the middle of the blend into Defeat, the hardest moment: a current state, a next
  // state, a changed bool and a changed weight all have to go back together.
  anim->SetTrigger("defeat");
  Play(0.1f);
  EXPECT_TRUE(anim->IsInTransition(0));

  anim->Rebind();
  anim->Update(0);
  // Idle and not Run: the bool has gone back to false, so the zero step finds nothing to take.
  EXPECT_EQ(State(), "Idle");
  EXPECT_FLOAT_EQ(anim->GetCurrentStateInfo(0).normalizedTime, 0);
  EXPECT_FALSE(anim->IsInTransition(0));
  EXPECT_FALSE(anim->GetBool("isRunning"));
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0);
  EXPECT_EQ(anim->GetPoseStateInfo().pose, "idle");
}

TEST_F(AnimWorld, AZeroTimeStepTakesWhatIsPendingWithoutPlayingOn) {
  Use(kRespawn);
  Play(0.5f);
  anim->SetTrigger("defeat");
  // Conditions are tested even though no time passes. The blend begins with Defeat at 0, while
  // Idle stays at the 0.5 it had reached.
  anim->Update(0);
  EXPECT_TRUE(anim->IsInTransition(0));
  EXPECT_EQ(anim->GetNextStateInfo(0).name, "Defeat");
  EXPECT_FLOAT_EQ(anim->GetNextStateInfo(0).normalizedTime, 0);
  EXPECT_NEAR(anim->GetCurrentStateInfo(0).normalizedTime, 0.5f, 0.01f);
  // One second covers the blend of 0.2 and leaves Defeat short of its 1.5 s.
  Play(1);
  EXPECT_EQ(State(), "Defeat");  // the any-state transition does not restart Defeat
  EXPECT_FALSE(anim->IsInTransition(0));
}

constexpr const char* kWeapon = R"({
  "parameters": [ { "name": "isRunning", "type": "bool" }, { "name": "velY", "type": "float" },
                  { "name": "attack", "type": "trigger" } ],
  "layers": [ { "name": "Base", "states": [
    { "name": "Idle", "length": 1, "loop": true }, { "name": "Run", "length": 0.8, "loop": true } ],
   "transitions": [ { "from": "Idle", "to": "Run",
                      "conditions": [ { "parameter": "isRunning", "equals": true } ] } ] } ] })";

// "velY" is an int here and a float in kWeapon, while the other two parameters agree in name and
// kind.
constexpr const char* kSpecial = R"({
  "parameters": [ { "name": "isRunning", "type": "bool" }, { "name": "velY", "type": "int" },
                  { "name": "attack", "type": "trigger" } ],
  "layers": [ { "name": "Base", "states": [ { "name": "Throw", "length": 0.6 } ] } ] })";

// Going to the special controller and back shows that values are matched at each swap, not stored
// per controller: "isRunning" survives both, and "velY" is lost at the first.
TEST_F(AnimWorld, SwappingControllersKeepsTheValuesWhoseNameAndKindMatch) {
  AnimatorController* weapon = Use(kWeapon);
  AnimatorController* special = Controller(kSpecial);
  anim->SetBool("isRunning", true);
  anim->SetFloat("velY", 0.3f);
  anim->SetTrigger("attack");
  Play(0.2f);
  EXPECT_EQ(State(), "Run");

  anim->SetController(special);
  EXPECT_EQ(anim->controller, special);
  EXPECT_EQ(State(), "Throw");
  EXPECT_FLOAT_EQ(anim->GetCurrentStateInfo(0).normalizedTime, 0);
  EXPECT_TRUE(anim->GetBool("isRunning"));
  EXPECT_EQ(anim->GetInteger("velY"), 0);  // an int there: starts at its default

  anim->SetController(weapon);
  // The bool is already true, but a swap alone takes no transition. Run follows with the next
  // steps.
  EXPECT_EQ(State(), "Idle");
  EXPECT_TRUE(anim->GetBool("isRunning"));
  // The 0.3 set at the start does not return, since the int in between carried no float to hand
  // back.
  EXPECT_FLOAT_EQ(anim->GetFloat("velY"), 0);
  Play(0.2f);
  EXPECT_EQ(State(), "Run");
  anim->SetController(weapon);  // the same asset: nothing starts over
  EXPECT_EQ(State(), "Run");
}

// Writing the field skips SetController, so the animator has to compare it with what it last set
// up, even for a mere question such as State().
TEST_F(AnimWorld, AssigningTheControllerFieldTakesEffectAtTheNextUse) {
  Use(kWeapon);
  anim->controller = Controller(kSpecial);
  EXPECT_EQ(State(), "Throw");
  anim->controller = nullptr;
  Play(0.1f);
  // With no controller, questions are still allowed and give an empty name, no layers and false.
  EXPECT_TRUE(State().empty());
  EXPECT_EQ(anim->layerCount(), 0);
  EXPECT_FALSE(anim->GetBool("isRunning"));
}

// The state's speed is read from "climbRate", whose default of 1 plays the clip at its normal
// rate.
constexpr const char* kClimb = R"({
  "parameters": [ { "name": "climbRate", "type": "float", "default": 1 } ],
  "layers": [ { "name": "Base", "states": [
    { "name": "Climb", "length": 1, "loop": true, "speedParameter": "climbRate", "pose": "climb" } ] } ] })";

TEST_F(AnimWorld, PlaybackFollowsGameTimeAnimatorSpeedAndTheStateSpeed) {
  struct Case {
    float speed, climbRate, timeScale, normalizedTime;
  };
  // The expected time is 0.5 s times the three factors: 0.825 gives 0.4125, and a rate of 3 gives
  // 1.5. A negative factor holds the clip at 0 instead of playing it backwards.
  const Case cases[] = {
      {1, 1, 1, 0.5f}, {2, 1, 1, 1.0f}, {0.825f, 1, 1, 0.4125f}, {0, 1, 1, 0}, {1, 3, 1, 1.5f},
      {1, -1, 1, 0},   {1, 1, 0, 0},    {-1, 1, 1, 0},
  };
  Use(kClimb);
  for (const Case& c : cases) {
    // Must come before the rate is set, as it puts "climbRate" back to 1.
    anim->Rebind();
    anim->speed = c.speed;
    anim->SetFloat("climbRate", c.climbRate);
    // The scale is set through a static call and not on the animator. The last case has a scale of
    // 1, so the loop ends with normal time.
    Time::SetTimeScale(c.timeScale);
    Play(0.5f);
    EXPECT_NEAR(anim->GetCurrentStateInfo(0).normalizedTime, c.normalizedTime, 1e-3f)
        << "speed " << c.speed << ", climbRate " << c.climbRate << ", time scale " << c.timeScale;
  }
}

TEST_F(AnimWorld, DisabledAnimatorsAndInactiveObjectsHold) {
  Use(kClimb);
  anim->SetEnabled(false);
  Play(0.5f);
  EXPECT_FLOAT_EQ(anim->GetCurrentStateInfo(0).normalizedTime, 0);
  anim->SetEnabled(true);
  hero.SetActive(false);
  Play(0.5f);
  EXPECT_FLOAT_EQ(anim->GetCurrentStateInfo(0).normalizedTime, 0);
  hero.SetActive(true);
  // A full second went by while it was held, and none of it is made up: half a second of play
  // gives 0.5.
  Play(0.5f);
  EXPECT_NEAR(anim->GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-3f);
}

TEST_F(AnimWorld, TheStateInfoCarriesNameLengthPoseAndLoop) {
  Use(kSwing);
  AnimatorStateInfo idle = anim->GetCurrentStateInfo(0);
  EXPECT_TRUE(idle.IsName("Idle"));
  EXPECT_FLOAT_EQ(idle.length, 1);
  EXPECT_EQ(idle.pose, "idle");
  EXPECT_TRUE(idle.loop);

  Use(kSpecial);
  Play(0.9f);  // a clip that ends counts on past 1 until it is left
  EXPECT_FALSE(anim->GetCurrentStateInfo(0).loop);
  // Throw lasts 0.6 s, so 0.9 s of play stands at 1.5.
  EXPECT_NEAR(anim->GetCurrentStateInfo(0).normalizedTime, 1.5f, 0.01f);
}

}  // namespace
}  // namespace animtest
