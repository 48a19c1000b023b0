#pragma once
// An animation controller: the authored state graph an Animator runs. Files under assets/anim/:
//
//   { "type": "AnimatorController",
//     "parameters": [ { "name": "isRunning", "type": "bool", "default": false },
//                     { "name": "runSpeed", "type": "float", "default": 1 },
//                     { "name": "combo", "type": "int" },
//                     { "name": "defeat", "type": "trigger" } ],
//     "layers": [
//       { "name": "Base", "weight": 1, "defaultState": "Idle",
//         "states": [
//           { "name": "Idle", "length": 1.2, "loop": true, "pose": "idle" },
//           { "name": "Run", "length": 0.8, "loop": true, "pose": "run",
//             "speed": 1.2, "speedParameter": "runSpeed",
//             "events": [ { "time": 0.25, "function": "Left" },
//                         { "time": 0.75, "function": "Right" } ] },
//           { "name": "ClimbUp", "length": 2.1, "pose": "climb_up", "rootMotion": [0, 1.8, 0.4] },
//           { "name": "Defeat", "length": 1.5, "pose": "defeat" } ],
//         "transitions": [
//           { "from": "Idle", "to": "Run", "duration": 0.1,
//             "conditions": [ { "parameter": "isRunning", "equals": true } ] },
//           { "from": "ClimbUp", "to": "Idle", "hasExitTime": true, "exitTime": 1 } ],
//         "anyState": [ { "to": "Defeat", "conditions": [ { "parameter": "defeat" } ] } ] } ] }
//
// Parameters: "bool", "float", "int" or "trigger"; "default" is optional (false or 0).
// Layers: "weight" is the starting weight, 0 to 1 (default 1; the first layer always plays in
//   full); a layer of weight 0 plays unseen and fires no events. "defaultState" is the state
//   the layer starts in (default: its first state).
// States: "length" of one play in seconds (above 0); "loop" (false); "speed" (1, not negative),
//   multiplied by the float "speedParameter" when given; "pose" for the character rig (idle,
//   run, fall, roll, climb, climb_up, defeat, attack, chop, fight; empty shows the layer
//   below);
//   "events" at normalised times 0 to 1 call the operation "function" (with "arg": true/false,
//   a number or a string, when given) on every component of the animator's object that
//   registered it, once per pass, every loop; "rootMotion": how far one play moves the object,
//   in the object's own axes.
// Transitions: taken when all "conditions" hold: a bool "equals" true or false; a float
//   "greater" or "less" than a number; an int "equals", "notEquals", "greater" or "less"; a
//   trigger alone (set, and then consumed by the transition). With "hasExitTime" the
//   transition is taken at the moment the state's normalised time passes "exitTime" (below 1
//   on a looping state: every loop), if its conditions hold then; a transition needs
//   conditions or an exit time. "duration" in seconds (0); a transition once started runs to
//   its end, and the state being left plays and fires its events until then. "anyState"
//   transitions are checked first, in whatever state the layer is; they do not restart the
//   state they lead to unless "canTransitionToSelf" is true.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Reflection.h"

namespace engine {

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  double defaultValue = 0;  // bools and triggers as 0 or 1
};

struct AnimatorCondition {
  enum class Test { Trigger, Equals, NotEquals, Greater, Less };
  std::string parameter;
  Test test = Test::Trigger;
  double threshold = 0;
  bool thresholdIsBool = false;
  int parameterIndex = -1;  // resolved at load
};

struct AnimatorEvent {
  float time = 0;  // normalised
  std::string function;
  Value arg;
};

struct AnimatorState {
  std::string name;
  float length = 0;
  bool loop = false;
  float speed = 1;
  std::string speedParameter;
  std::string pose;
  std::vector<AnimatorEvent> events;
  Vec3 rootMotion{0.0f};
  int speedParameterIndex = -1;  // resolved at load
};

struct AnimatorTransition {
  std::string from;  // empty in the any-state list
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0;
  bool canTransitionToSelf = false;  // any-state transitions only
  int fromIndex = -1, toIndex = -1;  // resolved at load
};

struct AnimatorLayer {
  std::string name;
  float weight = 1;
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<AnimatorTransition> anyState;
  int defaultIndex = 0;  // resolved at load
  // Per state, the indices of the transitions leaving it, in authored order.
  std::vector<std::vector<int>> outgoing;

  int FindState(std::string_view stateName) const;
};

class AnimatorController : public Asset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  int FindParameter(std::string_view parameterName) const;

  // Checks names against each other and resolves them to indices.
  void OnLoaded(LoadContext& ctx) override;

  // A controller from JSON already read (tests, tools); throws LoadError as loading does.
  static std::unique_ptr<AnimatorController> FromJson(const Json& j, const std::string& fileName);
};

template <>
struct Codec<AnimatorParameter> {
  static void Read(AnimatorParameter& v, const Json& j, LoadContext& ctx);
  static void Remap(AnimatorParameter&, const CloneMap&) {}
};

template <>
struct Codec<AnimatorCondition> {
  static void Read(AnimatorCondition& v, const Json& j, LoadContext& ctx);
  static void Remap(AnimatorCondition&, const CloneMap&) {}
};

template <>
struct Codec<AnimatorEvent> {
  static void Read(AnimatorEvent& v, const Json& j, LoadContext& ctx);
  static void Remap(AnimatorEvent&, const CloneMap&) {}
};

}  // namespace engine
