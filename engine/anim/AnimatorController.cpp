/*
 * Loads a controller from JSON and prepares it for play. FromJson first fills the registered
 * fields, while the codecs check the shape of a single parameter, condition or event on its own.
 * OnLoaded then checks what needs the whole controller and turns names into the indices the
 * animator uses at run time. Failures go through LoadContext::Fail with the place of the mistake;
 * the code after such a call counts on it not returning, for instance when it indexes with the
 * result of a lookup.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

namespace engine {

// These words are what a parameter's "type" holds in asset files, so renaming one breaks existing
// files.
LR_ENUM(AnimatorParameterType, {"bool", AnimatorParameterType::Bool},
        {"float", AnimatorParameterType::Float}, {"int", AnimatorParameterType::Int},
        {"trigger", AnimatorParameterType::Trigger});

// The fields registered here and below are those an asset states. The derived ones, such as
// speedParameterIndex, toIndex and outgoing, are left out because OnLoaded computes them.
LR_STRUCT(AnimatorState) {
  type.Field("name", &AnimatorState::name);
  type.Field("length", &AnimatorState::length);
  type.Field("loop", &AnimatorState::loop);
  type.Field("speed", &AnimatorState::speed);
  type.Field("speedParameter", &AnimatorState::speedParameter);
  type.Field("pose", &AnimatorState::pose);
  type.Field("events", &AnimatorState::events);
  type.Field("rootMotion", &AnimatorState::rootMotion);
}

LR_STRUCT(AnimatorTransition) {
  type.Field("from", &AnimatorTransition::from);
  type.Field("to", &AnimatorTransition::to);
  type.Field("conditions", &AnimatorTransition::conditions);
  type.Field("hasExitTime", &AnimatorTransition::hasExitTime);
  type.Field("exitTime", &AnimatorTransition::exitTime);
  type.Field("duration", &AnimatorTransition::duration);
  type.Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

LR_STRUCT(AnimatorLayer) {
  type.Field("name", &AnimatorLayer::name);
  type.Field("weight", &AnimatorLayer::weight);
  type.Field("defaultState", &AnimatorLayer::defaultState);
  type.Field("states", &AnimatorLayer::states);
  type.Field("transitions", &AnimatorLayer::transitions);
  type.Field("anyState", &AnimatorLayer::anyState);
}

LR_ASSET(AnimatorController) {
  type.Field("parameters", &AnimatorController::parameters);
  type.Field("layers", &AnimatorController::layers);
}

namespace {

// Turns a misspelt key into an error instead of a silently ignored setting: {"time": 0.5, "func":
// "Step"} fails as an event with the list "time, function, arg". The readers call it before
// testing for required keys, so the typo is reported rather than the key it stands for.
void OnlyKeys(const Json& j, LoadContext& ctx, std::initializer_list<std::string_view> keys,
              const char* what) {
  for (auto& [key, value] : j.items())
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
      LoadContext::Step step(ctx, key);
      std::string known;
      for (auto k : keys) known += (known.empty() ? "" : ", ") + std::string(k);
      ctx.Fail("unknown key '" + key + "' of " + what + " (expected " + known + ")");
    }
}

}  // namespace

void Codec<AnimatorParameter>::Read(AnimatorParameter& v, const Json& j, LoadContext& ctx) {
  ctx.Expect(j, Json::value_t::object, "a parameter {\"name\", \"type\", \"default\"}");
  OnlyKeys(j, ctx, {"name", "type", "default"}, "a parameter");
  if (!j.contains("name")) ctx.Fail("a parameter needs a \"name\"");
  if (!j.contains("type")) ctx.Fail("a parameter needs a \"type\" (bool, float, int or trigger)");
  {
    LoadContext::Step step(ctx, "name");
    Codec<std::string>::Read(v.name, j["name"], ctx);
    if (v.name.empty()) ctx.Fail("a parameter needs a name");
  }
  {
    LoadContext::Step step(ctx, "type");
    Codec<AnimatorParameterType>::Read(v.type, j["type"], ctx);
  }
  // The type has to be read before this point because it decides how "default" is read. 0 serves
  // as false, as zero and as an unset trigger.
  v.defaultValue = 0;
  if (!j.contains("default")) return;
  LoadContext::Step step(ctx, "default");
  const Json& d = j["default"];
  switch (v.type) {
    case AnimatorParameterType::Bool:
      ctx.Expect(d, Json::value_t::boolean, "true or false");
      v.defaultValue = d.get<bool>() ? 1 : 0;
      break;
    case AnimatorParameterType::Float: {
      float f = 0;
      Codec<float>::Read(f, d, ctx);
      v.defaultValue = f;
      break;
    }
    case AnimatorParameterType::Int: {
      int i = 0;
      Codec<int>::Read(i, d, ctx);
      v.defaultValue = i;
      break;
    }
    case AnimatorParameterType::Trigger:
      ctx.Fail("a trigger has no default; it starts unset");
  }
}

void Codec<AnimatorCondition>::Read(AnimatorCondition& v, const Json& j, LoadContext& ctx) {
  using Test = AnimatorCondition::Test;
  ctx.Expect(j, Json::value_t::object, "a condition {\"parameter\", and a test}");
  OnlyKeys(j, ctx, {"parameter", "equals", "notEquals", "greater", "less"}, "a condition");
  if (!j.contains("parameter")) ctx.Fail("a condition needs a \"parameter\"");
  {
    LoadContext::Step step(ctx, "parameter");
    Codec<std::string>::Read(v.parameter, j["parameter"], ctx);
  }
  // With no test key the condition stands for a trigger. Whether the parameter really is one
  // cannot be told from the condition alone; CheckTransition decides that.
  v.test = Test::Trigger;
  int tests = 0;
  for (auto [key, test] :
       {std::pair{"equals", Test::Equals}, std::pair{"notEquals", Test::NotEquals},
        std::pair{"greater", Test::Greater}, std::pair{"less", Test::Less}}) {
    if (!j.contains(key)) continue;
    LoadContext::Step step(ctx, key);
    // {"greater": 1, "less": 5} is refused: a range takes two conditions on the same parameter,
    // which must both hold.
    if (++tests > 1) ctx.Fail("a condition has one test (equals, notEquals, greater or less)");
    const Json& t = j[key];
    v.test = test;
    // true and 1 both give a threshold of 1, so the written form is remembered for CheckTransition
    // to tell a bool test from a number.
    v.thresholdIsBool = t.is_boolean();
    if (t.is_boolean())
      v.threshold = t.get<bool>() ? 1 : 0;
    else if (t.is_number())
      v.threshold = t.get<double>();
    else
      ctx.Fail(std::string("expected a number or true/false, found ") + t.type_name());
  }
}

void Codec<AnimatorEvent>::Read(AnimatorEvent& v, const Json& j, LoadContext& ctx) {
  ctx.Expect(j, Json::value_t::object, "an event {\"time\", \"function\", \"arg\"}");
  OnlyKeys(j, ctx, {"time", "function", "arg"}, "an event");
  if (!j.contains("time")) ctx.Fail("an event needs a \"time\" (normalised, 0 to 1)");
  if (!j.contains("function")) ctx.Fail("an event needs a \"function\" to call");
  {
    LoadContext::Step step(ctx, "time");
    Codec<float>::Read(v.time, j["time"], ctx);
    // Stated as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(v.time >= 0 && v.time <= 1))
      ctx.Fail("an event's time is normalised: expected 0 to 1, found " + j["time"].dump());
  }
  {
    LoadContext::Step step(ctx, "function");
    Codec<std::string>::Read(v.function, j["function"], ctx);
    if (v.function.empty()) ctx.Fail("an event needs a function name");
  }
  // monostate marks an event without an argument. An explicit null is not the same: it falls
  // through to the error below.
  v.arg = std::monostate{};
  if (!j.contains("arg")) return;
  LoadContext::Step step(ctx, "arg");
  const Json& a = j["arg"];
  if (a.is_boolean())
    v.arg = a.get<bool>();
  else if (a.is_number() || a.is_string())
    v.arg = ctx.ReadValue(a);
  else
    ctx.Fail(std::string("expected true/false, a number or a string, found ") + a.type_name());
}

// Returns the first match, and OnLoaded allows no second. An unknown name gives -1, which the
// callers turn into an error.
int AnimatorLayer::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

// The index also fits the animator's values_, since Animator::Bind copies the parameters in this
// order.
int AnimatorController::FindParameter(std::string_view parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

namespace {

// Resolves and checks one transition; `base` is its JSON pointer.
void CheckTransition(const AnimatorController& controller, const AnimatorLayer& layer,
                     AnimatorTransition& t, bool anyState, const std::string& base,
                     LoadContext& ctx) {
  using Test = AnimatorCondition::Test;
  // The fields have been read by now, so the place of a mistake is set as a whole JSON pointer,
  // such as "/layers/0/transitions/2/to", instead of being built up by Steps.
  auto fail = [&](const std::string& at, const std::string& what) {
    ctx.SetPointer(base + at);
    ctx.Fail(what);
  };
  if (!anyState) {
    if (t.from.empty()) fail("", "a transition needs a \"from\" state");
    t.fromIndex = layer.FindState(t.from);
    if (t.fromIndex < 0)
      fail("/from", "unknown state '" + t.from + "' in layer '" + layer.name + "'");
  } else if (!t.from.empty()) {
    fail("/from", "an any-state transition leaves from any state: it has no \"from\"");
  }
  if (t.to.empty()) fail("", "a transition needs a \"to\" state");
  t.toIndex = layer.FindState(t.to);
  if (t.toIndex < 0) fail("/to", "unknown state '" + t.to + "' in layer '" + layer.name + "'");
  if (t.conditions.empty() && !t.hasExitTime)
    fail("", "a transition needs conditions or an exit time, else it would be taken at once");
  // There is no upper limit: values above 1 count on past the first play.
  if (!(t.exitTime >= 0)) fail("/exitTime", "an exit time cannot be negative");
  if (!(t.duration >= 0)) fail("/duration", "a duration cannot be negative");
  for (size_t c = 0; c < t.conditions.size(); ++c) {
    AnimatorCondition& cond = t.conditions[c];
    const std::string at = "/conditions/" + std::to_string(c);
    cond.parameterIndex = controller.FindParameter(cond.parameter);
    if (cond.parameterIndex < 0)
      fail(at + "/parameter", "unknown parameter '" + cond.parameter + "'");
    const AnimatorParameter& p = controller.parameters[cond.parameterIndex];
    // Picks the key the error points at. A condition without a test also ends up as "/less" here,
    // so the branches below use the condition's own place when the test is Trigger.
    const char* testName = cond.test == Test::Equals      ? "/equals"
                           : cond.test == Test::NotEquals ? "/notEquals"
                           : cond.test == Test::Greater   ? "/greater"
                                                          : "/less";
    switch (p.type) {
      case AnimatorParameterType::Trigger:
        if (cond.test != Test::Trigger)
          fail(at + testName,
               "'" + p.name + "' is a trigger: its condition is the parameter alone");
        break;
      case AnimatorParameterType::Bool:
        // "equals": 1 is refused for a bool although its threshold is the same as that of true;
        // "not true" is written as "equals": false.
        if (cond.test != Test::Equals || !cond.thresholdIsBool)
          fail(cond.test == Test::Trigger ? at : at + testName,
               "'" + p.name + "' is a bool: expected \"equals\": true or false");
        break;
      case AnimatorParameterType::Float:
        // Rounding makes exact matches of floats unreliable, so equality tests are refused.
        if (cond.test != Test::Greater && cond.test != Test::Less)
          fail(cond.test == Test::Trigger ? at : at + testName,
               "'" + p.name + "' is a float: expected \"greater\" or \"less\" and a number");
        if (cond.thresholdIsBool) fail(at + testName, "expected a number, found true/false");
        break;
      case AnimatorParameterType::Int:
        if (cond.test == Test::Trigger)
          fail(at, "'" + p.name +
                       "' is an int: expected \"equals\", \"notEquals\", \"greater\" or \"less\"");
        // 2.0 passes and 2.5 fails, as no int could equal it.
        if (cond.thresholdIsBool || cond.threshold != std::floor(cond.threshold))
          fail(at + testName, "'" + p.name + "' is an int: expected a whole number");
        break;
    }
  }
}

}  // namespace

void AnimatorController::OnLoaded(LoadContext& ctx) {
  auto fail = [&](const std::string& at, const std::string& what) {
    ctx.SetPointer(at);
    ctx.Fail(what);
  };
  // k stays below i, so the error lands on the later of two equal names. The animator looks values
  // up by name and stops at the first match, so a second entry could never be reached.
  for (size_t i = 0; i < parameters.size(); ++i)
    for (size_t k = 0; k < i; ++k)
      if (parameters[k].name == parameters[i].name)
        fail("/parameters/" + std::to_string(i) + "/name",
             "parameter '" + parameters[i].name + "' is declared twice");
  if (layers.empty()) fail("/layers", "a controller needs at least one layer");
  for (size_t l = 0; l < layers.size(); ++l) {
    AnimatorLayer& layer = layers[l];
    const std::string base = "/layers/" + std::to_string(l);
    if (!(layer.weight >= 0 && layer.weight <= 1))
      fail(base + "/weight", "a layer's weight is 0 to 1, found " + std::to_string(layer.weight));
    if (layer.states.empty()) fail(base + "/states", "a layer needs at least one state");
    for (size_t s = 0; s < layer.states.size(); ++s) {
      AnimatorState& state = layer.states[s];
      const std::string at = base + "/states/" + std::to_string(s);
      if (state.name.empty()) fail(at, "a state needs a \"name\"");
      for (size_t k = 0; k < s; ++k)
        if (layer.states[k].name == state.name)
          fail(at + "/name",
               "state '" + state.name + "' is declared twice in layer '" + layer.name + "'");
      // Animator::Rate divides by the length, so 0 must not get through. A speed of 0 is allowed
      // and holds the state.
      if (!(state.length > 0)) fail(at + "/length", "a state needs a \"length\" above 0 seconds");
      if (!(state.speed >= 0)) fail(at + "/speed", "a state's speed cannot be negative");
      state.speedParameterIndex = -1;
      if (!state.speedParameter.empty()) {
        state.speedParameterIndex = FindParameter(state.speedParameter);
        if (state.speedParameterIndex < 0)
          fail(at + "/speedParameter", "unknown parameter '" + state.speedParameter + "'");
        if (parameters[state.speedParameterIndex].type != AnimatorParameterType::Float)
          fail(at + "/speedParameter", "'" + state.speedParameter + "' is not a float parameter");
      }
    }
    layer.defaultIndex = 0;
    if (!layer.defaultState.empty()) {
      layer.defaultIndex = layer.FindState(layer.defaultState);
      if (layer.defaultIndex < 0)
        fail(base + "/defaultState",
             "unknown state '" + layer.defaultState + "' in layer '" + layer.name + "'");
    }
    // One list per state, also for states without transitions, because NextTransition indexes it
    // by the current state. assign also drops lists left from an earlier call.
    layer.outgoing.assign(layer.states.size(), {});
    for (size_t t = 0; t < layer.transitions.size(); ++t) {
      CheckTransition(*this, layer, layer.transitions[t], false,
                      base + "/transitions/" + std::to_string(t), ctx);
      // Runs after the check has made fromIndex valid. Indices are added in ascending order, so
      // file order breaks ties between equal waits in NextTransition. Transitions leaving states
      // 0, 1 and 0 give the lists {0, 2} and {1}.
      layer.outgoing[layer.transitions[t].fromIndex].push_back(static_cast<int>(t));
    }
    for (size_t t = 0; t < layer.anyState.size(); ++t)
      CheckTransition(*this, layer, layer.anyState[t], true,
                      base + "/anyState/" + std::to_string(t), ctx);
  }
  ctx.SetPointer("");
}

std::unique_ptr<AnimatorController> AnimatorController::FromJson(const Json& j,
                                                                 const std::string& fileName) {
  LoadContext ctx;
  ctx.file = fileName;
  ctx.Expect(j, Json::value_t::object, "an object");
  // "type" may be absent, but when present it must name this class.
  if (j.contains("type") && j["type"] != "AnimatorController") {
    LoadContext::Step step(ctx, "type");
    ctx.Fail("expected an AnimatorController, found " + j["type"].dump());
  }
  const TypeInfo* info = TypeRegistry::FindByTypeId(typeid(AnimatorController));
  auto controller = std::make_unique<AnimatorController>();
  controller->assetPath = fileName;
  // "type" is passed along because it was dealt with above and is not a registered field.
  ReadFields(*info, controller.get(), controller.get(), j, ctx, {"type"});
  // Has to follow the reading, as names can be resolved only once the parameters, states and
  // transitions are in. Until then the indices are not usable.
  controller->OnLoaded(ctx);
  return controller;
}

}  // namespace engine
