/*
 * Plays an AnimatorController for one object. Animate is the per-frame entry: it runs either the
 * full Evaluate or, for layers that can only keep looping, the cheaper StepSettled, which may skip
 * frames and bank their time in waiting_. Evaluate steps each layer through its states and
 * transitions, gathers root motion and due events, then calls move handlers and dispatches the
 * events last. Parameter writes go through Write, which plays banked time first and raises
 * valuesVersion_, the number that tells layers to look for transitions again. Readers call Sync
 * first, so run state matches the current controller.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"

namespace engine {

LR_COMPONENT(Animator) {
  type.Field("controller", &Animator::controller);
  type.Field("speed", &Animator::speed);
  type.Field("applyRootMotion", &Animator::applyRootMotion);
  type.Method("SetTrigger", &Animator::SetTrigger);
  type.Method("ResetTrigger", &Animator::ResetTrigger);
  type.Method("Rebind", &Animator::Rebind);
}

// ---- Binding and parameters ----

void Animator::Awake() {
  // Each animator takes the next number, so animators woken one after another step on different
  // frames when stepInterval is above 1.
  static unsigned next = 0;
  phase_ = next++;
  Sync();
}

void Animator::OnEnable() {
  Engine::Current().System<AnimatorSystem>().Add(*this);
}

void Animator::OnDisable() {
  // Looked up without insisting: if the system is not there, there is nothing to leave.
  if (auto* system = Engine::Current().FindSystem<AnimatorSystem>()) system->Remove(*this);
}

// controller is a registered field and can change without SetController, so bound_ remembers which
// asset the run state was built for. Methods that read values_ or layers_ get here first, directly
// or through layerCount().
void Animator::Sync() const {
  if (controller != bound_) Bind(controller, true);
}

// Rebuilds all run state from the asset: each layer starts in its default state and banked time is
// dropped. With keepParameters, a value survives if the new controller has a parameter of the same
// name and type; otherwise it takes its default. A null asset leaves no values and no layers.
void Animator::Bind(AnimatorController* asset, bool keepParameters) const {
  std::vector<ParameterValue> old;
  if (keepParameters) old.swap(values_);
  values_.clear();
  // A new version outdates every earlier finding that a state has no way out.
  ++valuesVersion_;
  waiting_ = 0;
  layers_.clear();
  bound_ = asset;
  if (!asset) return;
  for (const AnimatorParameter& p : asset->parameters) {
    ParameterValue v{p.name, p.type, p.defaultValue};
    for (const ParameterValue& o : old)
      if (o.name == p.name && o.type == p.type) v.value = o.value;
    values_.push_back(std::move(v));
  }
  for (const AnimatorLayer& layer : asset->layers) {
    LayerRun run;
    run.current.state = layer.defaultIndex;
    run.weight = layers_.empty() ? 1.0f : layer.weight;  // the base layer plays in full
    layers_.push_back(run);
  }
}

void Animator::SetController(AnimatorController* asset) {
  // Both are compared because controller may have been assigned directly and not bound yet; that
  // case still has to bind.
  if (asset == bound_ && asset == controller) return;
  controller = asset;
  Bind(asset, true);
}

// Unlike a controller swap, this puts parameters back to their defaults too.
void Animator::Rebind() {
  Bind(controller, false);
  deltaPosition_ = Vec3(0.0f);
}

void Animator::Warn(const std::string& name, const char* what) const {
  // Once per name, so that a value set every frame does not flood the log.
  if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
  // One list serves parameters, layer numbers and event functions, so a name once warned about
  // stays silent for a later complaint of another kind.
  warned_.push_back(name);
  Log::Warning("Animator on '" + gameObject().name + "': " + what + " '" + name + "'" +
               (bound_ ? " in " + bound_->assetPath : ""));
}

// Gives the index into values_, or -1 after a warning if the name is missing or has another type.
// Write ignores -1 and the getters turn it into false or 0, so a wrong name never stops the
// caller.
int Animator::Parameter(const std::string& name, AnimatorParameterType type) const {
  Sync();
  if (!bound_) return -1;
  for (size_t i = 0; i < values_.size(); ++i)
    if (values_[i].name == name) {
      if (values_[i].type == type) return static_cast<int>(i);
      Warn(name, "parameter of another kind");
      return -1;
    }
  Warn(name, "no parameter");
  return -1;
}

// Writing the value already held does nothing, so setting a parameter to the same value every
// frame does not unsettle the animator.
void Animator::Write(int i, double value) {
  if (i < 0 || values_[i].value == value) return;
  // Banked time went by under the old value, so it is played before the value changes; afterwards
  // it would run at the new rates and conditions.
  CatchUp();
  values_[i].value = value;
  ++valuesVersion_;
}

// Matches a parameter of any type and logs nothing, so it can be used to probe.
bool Animator::HasParameter(const std::string& name) const {
  Sync();
  return std::any_of(values_.begin(), values_.end(),
                     [&](const ParameterValue& v) { return v.name == name; });
}

void Animator::SetBool(const std::string& name, bool value) {
  Write(Parameter(name, AnimatorParameterType::Bool), value);
}
bool Animator::GetBool(const std::string& name) const {
  int i = Parameter(name, AnimatorParameterType::Bool);
  return i >= 0 && values_[i].value != 0;
}
void Animator::SetFloat(const std::string& name, float value) {
  Write(Parameter(name, AnimatorParameterType::Float), value);
}
float Animator::GetFloat(const std::string& name) const {
  int i = Parameter(name, AnimatorParameterType::Float);
  return i >= 0 ? static_cast<float>(values_[i].value) : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
  Write(Parameter(name, AnimatorParameterType::Int), value);
}
int Animator::GetInteger(const std::string& name) const {
  int i = Parameter(name, AnimatorParameterType::Int);
  return i >= 0 ? static_cast<int>(values_[i].value) : 0;
}
void Animator::SetTrigger(const std::string& name) {
  Write(Parameter(name, AnimatorParameterType::Trigger), 1);
}
void Animator::ResetTrigger(const std::string& name) {
  Write(Parameter(name, AnimatorParameterType::Trigger), 0);
}

// ---- Layers and states ----

int Animator::layerCount() const {
  // Callers check their layer index against this count, which also brings layers_ up to date
  // before they index it.
  Sync();
  return static_cast<int>(layers_.size());
}

int Animator::GetLayerIndex(std::string_view layerName) const {
  Sync();
  if (!bound_) return -1;
  for (size_t i = 0; i < bound_->layers.size(); ++i)
    if (bound_->layers[i].name == layerName) return static_cast<int>(i);
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= layerCount()) {
    Warn(std::to_string(layer), "no layer");
    return;
  }
  if (layer == 0) return;  // the base layer plays in full
  // As in Write, the banked time is played at the old weight first.
  CatchUp();
  // NaN is caught separately and becomes 0, so the weight stays within 0 to 1.
  layers_[layer].weight = std::isnan(weight) ? 0.0f : Clamp01(weight);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[layer].transition != nullptr;
}

AnimatorStateInfo Animator::Info(int layer, const Playback& p) const {
  AnimatorStateInfo info;
  if (p.state < 0) return info;
  const AnimatorState& s = bound_->layers[layer].states[p.state];
  info.name = s.name;
  info.normalizedTime = static_cast<float>(p.time);
  info.length = s.length;
  info.pose = s.pose;
  info.loop = s.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return Info(layer, layers_[layer].current);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
  if (!IsInTransition(layer)) return {};
  return Info(layer, layers_[layer].next);
}

// Picks the one state that stands for the whole animator: the topmost layer above the base with a
// weight of at least 0.5 and a named pose, else the base layer. In a transition the next state
// takes over halfway: with a duration of 0.4 s, from 0.2 s on. Null means there is no controller,
// no layer or no state to show.
const Animator::Playback* Animator::Shown(int& layer) const {
  auto shown = [&](int l) -> const Playback* {
    const LayerRun& run = layers_[l];
    bool entering = run.transition && (run.transition->duration <= 0 ||
                                       run.elapsed >= 0.5 * run.transition->duration);
    const Playback& p = entering ? run.next : run.current;
    return p.state >= 0 ? &p : nullptr;
  };
  for (int l = layerCount() - 1; l > 0; --l)
    if (layers_[l].weight >= 0.5f)
      if (const Playback* p = shown(l); p && !bound_->layers[l].states[p->state].pose.empty()) {
        layer = l;
        return p;
      }
  layer = 0;
  return layerCount() > 0 ? shown(0) : nullptr;
}

AnimatorStateInfo Animator::GetPoseStateInfo() const {
  int layer = 0;
  const Playback* p = Shown(layer);
  return p ? Info(layer, *p) : AnimatorStateInfo{};
}

// When nothing is shown the result is an empty string and normalizedTime is left as the caller set
// it.
const std::string& Animator::ShownPose(float& normalizedTime) const {
  static const std::string none;
  int layer = 0;
  const Playback* p = Shown(layer);
  if (!p) return none;
  normalizedTime = static_cast<float>(p->time);
  return bound_->layers[layer].states[p->state].pose;
}

// ---- One step ----

void Animator::Animate(float deltaTime) {
  // The phase spreads the steps of a crowd over the frames.
  ++frames_;
  // Anything that could change state, fire an event or move the object gets a full step every
  // frame; only settled animators may skip.
  if (!Settled()) {
    Evaluate(deltaTime);
    return;
  }
  // With stepInterval 4 and phase_ 1, frames 3, 7 and 11 step, and each plays the time of the
  // frames skipped since the last one.
  if (stepInterval > 1 && deltaTime > 0 && (frames_ + phase_) % unsigned(stepInterval) != 0) {
    // Banked already multiplied by speed, so a later change of speed does not rescale time that
    // has gone by.
    if (speed > 0) waiting_ += double(deltaTime) * speed;
    return;
  }
  StepSettled(deltaTime);
}

// Evaluate's step where Settled() holds: no transition to look for, no event to reach and no
// handler to call, so the layers only play on.
void Animator::StepSettled(float deltaTime) {
  deltaPosition_ = Vec3(0.0f);
  const double seconds = (deltaTime > 0 && speed > 0 ? double(deltaTime) * speed : 0.0) + waiting_;
  waiting_ = 0;
  Vec3 motion(0.0f);
  // Advance's play of a looping state, on the same arithmetic.
  for (size_t l = 0; l < layers_.size() && seconds > 0; ++l) {
    Playback& p = layers_[l].current;
    const AnimatorState& state = bound_->layers[l].states[p.state];
    const double rate = Rate(state);
    if (rate <= 0) continue;
    const double t1 = p.time + seconds * rate;
    motion += state.rootMotion * static_cast<float>((t1 - p.time) * layers_[l].weight);
    p.time = t1;
    p.fresh = false;
  }
  if (motion != Vec3(0.0f)) deltaPosition_ = transform().rotation() * motion;
  if (applyRootMotion) ApplyBuiltinRootMotion();
}

// Evaluate adds waiting_ to its own time, so a step of 0 plays exactly what was banked.
void Animator::CatchUp() {
  if (waiting_ > 0) Evaluate(0);
}

// True when every layer sits in a looping state, outside a transition, and StepLayer has found
// under the current values that no way out has its conditions met. Events count only on layers
// with weight, since the others fire none. A parameter write makes the versions differ, so the
// next frame runs Evaluate.
bool Animator::Settled() {
  Sync();
  if (!bound_ || !MoveHandlers().empty()) return false;
  for (size_t l = 0; l < layers_.size(); ++l) {
    const LayerRun& run = layers_[l];
    if (run.transition || run.current.state < 0 || run.quietFor != valuesVersion_ ||
        run.quietState != run.current.state)
      return false;
    const AnimatorState& state = bound_->layers[l].states[run.current.state];
    if (!state.loop || (run.weight > 0 && !state.events.empty()) || state.rootMotion != Vec3(0.0f))
      return false;
  }
  return true;
}

void Animator::Evaluate(float deltaTime) {
  Sync();
  deltaPosition_ = Vec3(0.0f);
  if (!bound_) return;
  // Time does not run backward here: a negative or broken speed holds the animation. The
  // time Animate kept back (stepInterval) is played too, at the speed it went by.
  const double seconds = (deltaTime > 0 && speed > 0 ? double(deltaTime) * speed : 0.0) + waiting_;
  // Cleared before the layers step: taking a transition writes its triggers, and Write calls
  // CatchUp, which would start Evaluate again inside itself if time were still banked.
  waiting_ = 0;
  due_.clear();
  Vec3 motion(0.0f);
  for (int l = 0; l < layerCount(); ++l) StepLayer(l, seconds, motion);

  // Root motion is summed in the object's own space and turned to its facing here.
  if (motion != Vec3(0.0f)) deltaPosition_ = transform().rotation() * motion;
  bool handled = false;
  // A handler may add components: new handlers join at the end of the list.
  for (size_t i = 0; i < MoveHandlers().size(); ++i)
    if (const MoveHandler h = moveHandlers_[i]; h.component->isActiveAndEnabled()) {
      h.handler->OnAnimatorMove(*this);
      handled = true;
    }
  // One active move handler is enough to replace the built-in motion, even if it does not move the
  // object.
  if (!handled && applyRootMotion) ApplyBuiltinRootMotion();

  // Handlers may set values, swap the controller or step again: hand them a finished step.
  if (due_.empty()) return;
  // Taken out of due_ because a receiver may cause another Evaluate, which clears that list. The
  // stable sort keeps events of the same instant in layer order.
  std::vector<DueEvent> events;
  events.swap(due_);
  std::stable_sort(events.begin(), events.end(),
                   [](const DueEvent& a, const DueEvent& b) { return a.at < b.at; });
  Dispatch(events);
}

// The list is rebuilt only when the object's structureVersion changes. Since that can happen
// during a handler's call, Evaluate asks again on every pass and copies the entry before using it.
const std::vector<Animator::MoveHandler>& Animator::MoveHandlers() {
  const uint64_t version = gameObject().structureVersion();
  if (version == moveHandlersVersion_) return moveHandlers_;
  moveHandlersVersion_ = version;
  moveHandlers_.clear();
  for (const auto& c : gameObject().components())
    if (auto* handler = dynamic_cast<IAnimatorMoveHandler*>(c.get()))
      moveHandlers_.push_back({c.get(), handler});
  return moveHandlers_;
}

void Animator::ApplyBuiltinRootMotion() {
  transform().SetPosition(transform().position() + deltaPosition_);
}

// Cuts the step at each point where a transition starts or ends and plays the pieces in turn. With
// 0.10 s to play and 0.04 s left of a transition, both states play 0.04 s, then the new one goes
// on with the remaining 0.06 s. offset is the time already played, which places events within the
// step.
void Animator::StepLayer(int l, double seconds, Vec3& motion) {
  // A graph whose transitions keep firing without time passing would never finish a step.
  constexpr int kMaxTransitionsPerStep = 64;
  const AnimatorLayer& layer = bound_->layers[l];
  LayerRun& run = layers_[l];
  const float weight = run.weight;
  const bool fires = weight > 0;  // a layer that shows nothing reaches none of its moments
  double offset = 0;
  bool canTakeAtOnce = true;  // one transition per instant, as the editor's graphs expect
  for (int taken = 0; taken < kMaxTransitionsPerStep; ++taken) {
    if (!run.transition) {
      double wait = 0, exitPoint = -1;
      // Where no way out of the state held its conditions, none can until a value changes.
      const bool quiet = run.quietFor == valuesVersion_ && run.quietState == run.current.state;
      bool anyHolds = false;
      const AnimatorTransition* t =
          quiet ? nullptr
                : NextTransition(layer, run, canTakeAtOnce, seconds, wait, exitPoint, anyHolds);
      // Only a state where no conditions held is marked quiet. A transition that merely waits for
      // its exit time must be looked at again as time passes.
      if (!quiet && !anyHolds) {
        run.quietFor = valuesVersion_;
        run.quietState = run.current.state;
      }
      if (!t) {
        Advance(layer, fires, run.current, seconds, offset, weight, motion);
        return;
      }
      // Up to the exit point exactly, so that an event placed on it is not lost to rounding.
      Advance(layer, fires, run.current, wait, offset, weight, motion, exitPoint);
      seconds -= wait;
      offset += wait;
      // Triggers are used up as the transition starts. Layers step in order, so a later layer no
      // longer sees a trigger taken by an earlier one in this step.
      for (const AnimatorCondition& c : t->conditions)
        if (values_[c.parameterIndex].type == AnimatorParameterType::Trigger)
          Write(c.parameterIndex, 0);
      run.transition = t;
      // Marked fresh, so that an event or exit time at exactly 0 still counts on entry.
      run.next = Playback{t->toIndex, 0, true};
      run.elapsed = 0;
      canTakeAtOnce = false;
      // Without a duration the state changes on the spot. No time has passed, so a second
      // transition that needs no wait is left for the next step.
      if (t->duration <= 0) {
        run.current = run.next;
        run.transition = nullptr;
      }
      continue;
    }
    // Both states play through the transition; the one being left keeps its events.
    const double duration = run.transition->duration;
    const double left = std::max(0.0, duration - run.elapsed);
    const bool ends = seconds >= left;
    const double use = ends ? left : seconds;
    // The blend at the middle of the piece stands for all of it: with a duration of 0.4, 0.1
    // elapsed and 0.1 played, it is 0.15 / 0.4 = 0.375, so the state being left gives 0.625 of its
    // motion. The division holds because transitions without a duration are never left open.
    const float blend = Clamp01(static_cast<float>((run.elapsed + use * 0.5) / duration));
    Advance(layer, fires, run.current, use, offset, weight * (1 - blend), motion);
    Advance(layer, fires, run.next, use, offset, weight * blend, motion);
    run.elapsed += use;
    seconds -= use;
    offset += use;
    if (use > 0) canTakeAtOnce = true;
    if (!ends) return;
    run.current = run.next;
    run.transition = nullptr;
  }
  // Reached only once the limit of transitions is used up; the time left then goes to the current
  // state.
  if (!run.transition) Advance(layer, fires, run.current, seconds, offset, weight, motion);
}

// Returns the transition that can start soonest within the step, with the seconds until then in
// wait and the exact exit point, or -1, in exitPoint. On a tie the first one considered wins:
// any-state transitions come before the state's own, each in list order.
const AnimatorTransition* Animator::NextTransition(const AnimatorLayer& layer, const LayerRun& run,
                                                   bool canTakeAtOnce, double seconds, double& wait,
                                                   double& exitPoint, bool& anyHolds) const {
  const AnimatorTransition* best = nullptr;
  double bestWait = std::numeric_limits<double>::infinity(), bestPoint = -1;
  const AnimatorState& state = layer.states[run.current.state];
  auto consider = [&](const AnimatorTransition& t) {
    if (!ConditionsHold(t)) return;
    // Set before the exit time is tested, so a transition that is only waiting still keeps the
    // state from being marked quiet.
    anyHolds = true;
    double point = -1;
    double w = t.hasExitTime ? ExitWait(state, run.current, t.exitTime, seconds, point) : 0.0;
    if (w < 0 || (w == 0 && !canTakeAtOnce)) return;
    if (w < bestWait) {
      best = &t;
      bestWait = w;
      bestPoint = point;
    }
  };
  for (const AnimatorTransition& t : layer.anyState)
    if (t.toIndex != run.current.state || t.canTransitionToSelf) consider(t);
  for (int i : layer.outgoing[run.current.state]) consider(layer.transitions[i]);
  wait = best ? bestWait : 0.0;
  exitPoint = bestPoint;
  return best;
}

// Seconds until the state next reaches exitTime, or -1 if that is not within this step or the
// state stands still. point receives the normalized time to stop at, counted over all loops.
double Animator::ExitWait(const AnimatorState& state, const Playback& p, float exitTime,
                          double seconds, double& point) const {
  const double rate = Rate(state);
  if (rate <= 0) return -1;
  const double t0 = p.time;
  point = exitTime;
  if (state.loop && exitTime < 1) {
    // Every loop passes the exit time again.
    double k = p.fresh ? std::ceil(t0 - exitTime) : std::floor(t0 - exitTime) + 1;
    // At time 2.3 an exit time of 0.75 gives floor(1.55) + 1 = 2, so the point is 2.75. At exactly
    // 2.75 it gives 3.75, unless the state is fresh, when the point it stands on counts.
    point = exitTime + std::max(0.0, k);
  } else if (p.fresh ? point < t0 : point <= t0) {
    // A state that does not loop, or an exit time of 1 or more, passes its point once; after that
    // this exit is gone.
    return -1;
  }
  const double w = (point - t0) / rate;
  return w <= seconds ? w : -1;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  using Test = AnimatorCondition::Test;
  // All conditions must hold, so a transition without any always does.
  for (const AnimatorCondition& c : t.conditions) {
    const double v = values_[c.parameterIndex].value;
    bool holds = false;
    switch (c.test) {
      case Test::Trigger:
        holds = v != 0;
        break;
      case Test::Equals:
        holds = v == c.threshold;
        break;
      case Test::NotEquals:
        holds = v != c.threshold;
        break;
      case Test::Greater:
        holds = v > c.threshold;
        break;
      case Test::Less:
        holds = v < c.threshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// Normalized time per second: a 2 s state at speed 1 advances 0.5 each second. A negative speed
// parameter counts as 0 and holds the state.
double Animator::Rate(const AnimatorState& state) const {
  double multiplier = 1;
  if (state.speedParameterIndex >= 0)
    multiplier = std::max(0.0, values_[state.speedParameterIndex].value);
  return state.speed * multiplier / state.length;
}

// Plays one state for some seconds, adding its weighted root motion and queueing the events it
// passes. An endAt of 0 or more sets the final time directly instead of computing it from the
// rate.
void Animator::Advance(const AnimatorLayer& layer, bool fires, Playback& p, double seconds,
                       double stepOffset, float motionWeight, Vec3& motion, double endAt) {
  if (seconds <= 0) return;
  const AnimatorState& state = layer.states[p.state];
  const double rate = Rate(state);
  if (rate <= 0) return;
  const double t0 = p.time;
  const double t1 = endAt >= 0 ? endAt : t0 + seconds * rate;

  // A clip that ends stops moving its object once it has played.
  const double played = state.loop ? t1 - t0 : std::clamp(t1, 0.0, 1.0) - std::clamp(t0, 0.0, 1.0);
  // rootMotion is the displacement of one full play. A clip that does not loop, going from 0.9 to
  // 1.2, adds only 0.1 of it.
  motion += state.rootMotion * static_cast<float>(played * motionWeight);

  // Each event is due at every pass of its time in (t0, t1]; on entry its time 0 counts too.
  if (fires)
    for (const AnimatorEvent& e : state.events) {
      // Turns the normalized time back into seconds from the start of the whole step, so events of
      // different layers and states can be sorted together.
      auto due = [&](double at) { due_.push_back({stepOffset + (at - t0) / rate, &e}); };
      if (state.loop) {
        // For an event at 0.5 and a step from 0.4 to 2.6, k starts at 0 and the event is due at
        // 0.5, 1.5 and 2.5.
        double k = std::max(0.0, p.fresh ? std::ceil(t0 - e.time) : std::floor(t0 - e.time) + 1);
        for (; e.time + k <= t1; ++k) due(e.time + k);
      } else if ((p.fresh ? e.time >= t0 : e.time > t0) && e.time <= t1) {
        due(e.time);
      }
    }
  // Never wrapped or clamped: the whole part counts finished loops, and exit times of 1 or more
  // depend on it.
  p.time = t1;
  p.fresh = false;
}

// Every living component whose type has a method of the event's name is called, not just the
// first.
void Animator::Dispatch(const std::vector<DueEvent>& events) {
  for (const DueEvent& due : events) {
    const AnimatorEvent& e = *due.event;
    bool received = false;
    for (Component* c : gameObject().GetComponents<Component>()) {
      const MethodInfo* m = c->type() ? c->type()->FindMethod(e.function) : nullptr;
      // Checked right before the call, since an earlier receiver may have destroyed this
      // component.
      if (!m || !c->IsAlive()) continue;
      m->call(*c, e.arg);
      received = true;
    }
    if (!received) Warn(e.function, "no component receives the animation event");
  }
}

}  // namespace engine
