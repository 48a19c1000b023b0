// Loading controllers: the asset files, the animator's fields in a scene, and the messages a
// designer gets for a broken file.

#include <gmock/gmock.h>

#include "AnimWorld.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"

namespace animtest {
namespace {

using ::testing::HasSubstr;

// LR_SOURCE_DIR has to be a string literal, because it is joined to the next one at compile time.
constexpr const char* kDataFolder = LR_SOURCE_DIR "/tests/engine/anim/data";

// Follows the path from a scene's JSON to a running animator: the controller is named by its path,
// and the other fields replace the component's defaults.
TEST(AnimatorControllerFile, AScenesAnimatorRunsItsAuthoredControllerAsset) {
  Engine engine;
  // Set before the scene loads, because the controller's path is looked up under this folder.
  engine.assetsDirectory = kDataFolder;
  LoadSceneJson(engine, Json::parse(R"({ "objects": [ { "name": "graphics", "components": [
      { "type": "Animator", "controller": "anim/hero.json", "speed": 0.5, "applyRootMotion": true },
      { "type": "EventProbe" } ] } ] })"),
                "scenes/test.json");
  GameObject* graphics = engine.scene().Find("graphics");
  // Ends the test on null, since the lines below go through the pointer.
  ASSERT_NE(graphics, nullptr);
  auto* anim = graphics->GetComponent<Animator>();
  auto* probe = graphics->GetComponent<EventProbe>();
  ASSERT_NE(anim->controller, nullptr);
  EXPECT_EQ(anim->controller->assetPath, "anim/hero.json");
  EXPECT_FLOAT_EQ(anim->speed, 0.5f);
  EXPECT_TRUE(anim->applyRootMotion);
  // No frame has run yet, so the first state must be readable straight after loading.
  EXPECT_EQ(anim->GetCurrentStateInfo(0).name, "Idle");
  EXPECT_EQ(anim->GetLayerIndex("Upper"), 1);

  anim->SetBool("isRunning", true);
  // 100 frames at half speed: Run plays 0.83 s, a little more than its 0.8 s loop.
  for (int frame = 0; frame < 100; ++frame) engine.Frame(1 / 60.f);
  EXPECT_EQ(anim->GetCurrentStateInfo(0).pose, "run");
  // Each event is heard once: the 0.03 s played of the second pass must not reach either of them
  // again.
  EXPECT_EQ(probe->heard, (std::vector<std::string>{"Left", "Right"}));

  // Clones run their own copy of the state.
  GameObject& copy = engine.scene().Instantiate(*graphics);
  auto* copied = copy.GetComponent<Animator>();
  // The clone points at the same controller, yet it starts in Idle while its source is in Run, so
  // the playing state belongs to the animator and not to the shared asset.
  EXPECT_EQ(copied->controller, anim->controller);
  EXPECT_EQ(copied->GetCurrentStateInfo(0).name, "Idle");
}

// Goes through the asset database and a file on disk; the table in the last test hands its JSON
// straight to FromJson.
TEST(AnimatorControllerFile, ABrokenFileIsNamedWithThePlaceOfTheFault) {
  Engine engine;
  engine.assetsDirectory = kDataFolder;
  auto& assets = engine.System<AssetDatabase>();
  try {
    assets.Load<AnimatorController>("anim/broken.json");
    // FAIL leaves the test at once. An exception of another type is not caught here, and the test
    // framework reports it as a failure too.
    FAIL() << "a transition to a missing state loaded";
  } catch (const LoadError& e) {
    // The message is built of the asset's path, the JSON path of the fault and the reason, in that
    // order.
    EXPECT_THAT(e.what(), HasSubstr("anim/broken.json: at /layers/0/transitions/0/to: "
                                    "unknown state 'Run' in layer 'Base'"));
  }
}

// A controller with one layer around the given states and transitions.
std::string Controller(const std::string& parameters, const std::string& layer) {
  // `parameters` is a list of objects without its brackets and may be empty. `layer` is the rest
  // of the layer object and needs at least one member, because a comma stands before it. An empty
  // list and "states": [] give { "parameters": [], "layers": [ { "name": "Base", "states": [] } ]
  // }.
  return R"({ "parameters": [)" + parameters + R"(], "layers": [ { "name": "Base", )" + layer +
         "} ] }";
}

// Each row gives a broken controller with the JSON path and the wording expected for it. The valid
// pieces are shared, so what a row writes out itself is the part under test.
TEST(AnimatorControllerFile, EveryFaultNamesItsPlaceAndWhatIsExpected) {
  const std::string idle = R"({ "name": "Idle", "length": 1, "loop": true })";
  const std::string run = R"({ "name": "Run", "length": 1, "loop": true })";
  const std::string flag = R"({ "name": "isRunning", "type": "bool" })";
  const std::string states = R"("states": [ )" + idle + ", " + run + " ]";
  // Puts one transition behind the two valid states, so its place begins with
  // /layers/0/transitions/0.
  auto to = [&](const std::string& transition) {
    return states + R"(, "transitions": [ )" + transition + " ]";
  };
  struct Case {
    std::string json, place, what;
  };
  // Some rows also fix which check wins. The condition with both "less" and "greater" is on a
  // bool, yet the number of tests is reported and not the kind. The state with "lenght" also lacks
  // a length, yet the unknown field is reported. A name declared twice is blamed on the second
  // declaration, at index 1.
  const Case cases[] = {
      {Controller(flag, to(R"({ "from": "Idle", "to": "Rnu", "hasExitTime": true })")),
       "/layers/0/transitions/0/to", "unknown state 'Rnu' in layer 'Base'"},
      {Controller(flag, to(R"({ "from": "Iddle", "to": "Run", "hasExitTime": true })")),
       "/layers/0/transitions/0/from", "unknown state 'Iddle'"},
      {Controller(flag, to(R"({ "from": "Idle", "to": "Run",
                   "conditions": [ { "parameter": "isRuning", "equals": true } ] })")),
       "/layers/0/transitions/0/conditions/0/parameter", "unknown parameter 'isRuning'"},
      {Controller(flag, to(R"({ "from": "Idle", "to": "Run",
                   "conditions": [ { "parameter": "isRunning", "greater": 0.5 } ] })")),
       "/layers/0/transitions/0/conditions/0/greater", "'isRunning' is a bool"},
      {Controller(R"({ "name": "attack", "type": "trigger" })", to(R"({ "from": "Idle", "to": "Run",
                   "conditions": [ { "parameter": "attack", "equals": true } ] })")),
       "/layers/0/transitions/0/conditions/0/equals", "'attack' is a trigger"},
      {Controller(flag, to(R"({ "from": "Idle", "to": "Run",
                   "conditions": [ { "parameter": "isRunning", "less": 1, "greater": 0 } ] })")),
       "/layers/0/transitions/0/conditions/0/less", "a condition has one test"},
      {Controller(flag, to(R"({ "from": "Idle", "to": "Run" })")), "/layers/0/transitions/0",
       "a transition needs conditions or an exit time"},
      {Controller(flag,
                  to(R"({ "from": "Idle", "to": "Run", "hasExitTime": true, "duration": -1 })")),
       "/layers/0/transitions/0/duration", "cannot be negative"},
      {Controller(
           "",
           states + R"(, "anyState": [ { "from": "Idle", "to": "Run", "hasExitTime": true } ])"),
       "/layers/0/anyState/0/from", "an any-state transition leaves from any state"},
      {Controller(R"({ "name": "attack", "type": "trigger", "default": true })", states),
       "/parameters/0/default", "a trigger has no default"},
      {Controller(R"({ "name": "isRunning", "type": "boolean" })", states), "/parameters/0/type",
       "unknown name 'boolean' (expected one of: bool, float, int, trigger)"},
      {Controller(flag + ", " + flag, states), "/parameters/1/name",
       "parameter 'isRunning' is declared twice"},
      {Controller("", R"("states": [ )" + idle + R"(, { "name": "Run" } ])"),
       "/layers/0/states/1/length", "a state needs a \"length\" above 0 seconds"},
      {Controller("", R"("states": [ )" + idle + ", " + idle + " ]"), "/layers/0/states/1/name",
       "state 'Idle' is declared twice"},
      {Controller("", R"("states": [ { "name": "Idle", "lenght": 1 } ])"),
       "/layers/0/states/0/lenght", "unknown field 'lenght' of AnimatorState"},
      {Controller("", R"("states": [ { "name": "Idle", "length": 1,
                   "events": [ { "time": 1.5, "function": "Left" } ] } ])"),
       "/layers/0/states/0/events/0/time", "expected 0 to 1"},
      {Controller("", R"("states": [ { "name": "Idle", "length": 1,
                   "events": [ { "time": 0.5, "function": "Left", "target": "x" } ] } ])"),
       "/layers/0/states/0/events/0/target", "unknown key 'target' of an event"},
      {Controller("", R"("states": [ { "name": "Idle", "length": 1, "speedParameter": "rate" } ])"),
       "/layers/0/states/0/speedParameter", "unknown parameter 'rate'"},
      {Controller(
           flag, R"("states": [ { "name": "Idle", "length": 1, "speedParameter": "isRunning" } ])"),
       "/layers/0/states/0/speedParameter", "'isRunning' is not a float parameter"},
      {Controller("", R"("defaultState": "Walk", )" + states), "/layers/0/defaultState",
       "unknown state 'Walk'"},
      {Controller("", R"("weight": 2, )" + states), "/layers/0/weight",
       "a layer's weight is 0 to 1"},
      {Controller("", R"("states": [])"), "/layers/0/states", "a layer needs at least one state"},
      {R"({ "layers": [] })", "/layers", "a controller needs at least one layer"},
  };
  Engine engine;
  for (const Case& c : cases) {
    try {
      AnimatorController::FromJson(Json::parse(c.json), "anim/hero.json");
      // Records the failure and goes on to the next row, where FAIL would leave the loop and hide
      // the later ones.
      ADD_FAILURE() << "loaded: " << c.json;
    } catch (const LoadError& e) {
      // The colon after the place closes the match: a row that expects /layers/0/transitions/0
      // does not pass on a fault at /layers/0/transitions/0/to.
      EXPECT_THAT(e.what(), HasSubstr("anim/hero.json: at " + c.place + ": ")) << c.json;
      // The reason is compared as a part of the message, so a row may leave out the rest of the
      // sentence.
      EXPECT_THAT(e.what(), HasSubstr(c.what)) << c.json;
    }
  }
}

}  // namespace
}  // namespace animtest
