#pragma once
// Runs an animation controller on its object: parameters, one state machine per layer,
// animation events by operation name, and root motion. Advanced in the engine's Animate
// phase by game time × speed (AnimatorSystem).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Animator;

struct AnimatorStateInfo {
  std::string name;          // empty: no such layer, or no controller
  float normalizedTime = 0;  // loops so far plus the fraction; past 1 in a clip that ends
  float length = 0;          // seconds of one play
  std::string pose;
  bool loop = false;
  bool IsName(std::string_view n) const { return name == n; }
};

// A component on the animator's object that takes the root motion itself: the animator then
// leaves the transform alone and calls this after every step, whether applyRootMotion is on
// or not (deltaPosition holds the move).
class IAnimatorMoveHandler {
 public:
  virtual ~IAnimatorMoveHandler() = default;
  virtual void OnAnimatorMove(Animator& animator) = 0;
};

class Animator : public Component {
 public:
  // Assigning the field directly takes effect at the animator's next use; SetController at once.
  AnimatorController* controller = nullptr;
  float speed = 1;  // playback speed; 0 holds the animation
  bool applyRootMotion = false;
  // For a character far away: the engine steps it only every this many frames, by the time
  // gone by, while nothing can happen meanwhile (a looping state with no events, root motion
  // or way out whose conditions hold). Its state then shows the time of its last step. A
  // value set plays the time waiting first, so that transitions and events come on time.
  int stepInterval = 1;

  // Swaps the controller asset, keeping the values of parameters whose name and kind match;
  // the layers start over in their default states.
  void SetController(AnimatorController* asset);

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  // A trigger stays set until a transition that tests it is taken, or it is reset.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool HasParameter(const std::string& name) const;

  int layerCount() const;
  int GetLayerIndex(std::string_view layerName) const;
  // Weights are 0 to 1; the base layer (0) always plays in full.
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);
  bool IsInTransition(int layer) const;
  AnimatorStateInfo GetCurrentStateInfo(int layer) const;
  // The state a running transition leads to; empty when the layer is not in transition.
  AnimatorStateInfo GetNextStateInfo(int layer) const;
  // What the character's body shows: the topmost layer of weight 0.5 or more whose state has
  // a pose (the state being entered once a transition is half done), else the base layer.
  AnimatorStateInfo GetPoseStateInfo() const;
  // The pose and normalised time of that state, without copying its names: for the body,
  // which asks every frame. Empty when no state is shown.
  const std::string& ShownPose(float& normalizedTime) const;

  // Back to the default states, the parameters and layer weights to their defaults.
  void Rebind();
  // One step of `deltaTime` × speed seconds: the layers play on, the root motion is applied,
  // then the events passed are called in the order of their moments. A zero step takes the
  // transitions whose conditions hold without advancing time.
  void Evaluate(float deltaTime);
  using Component::Update;
  void Update(float deltaTime) { Evaluate(deltaTime); }
  // The engine's step of a frame: an Evaluate, or the time kept for a later one (stepInterval).
  void Animate(float deltaTime);

  // The root motion of the last step, in world space.
  Vec3 deltaPosition() const { return deltaPosition_; }
  // Moves the transform by deltaPosition (for move handlers that want the usual motion).
  void ApplyBuiltinRootMotion();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The object's move handlers, found again only when its components change.
  struct MoveHandler {
    Component* component;
    IAnimatorMoveHandler* handler;
  };
  const std::vector<MoveHandler>& MoveHandlers();
  std::vector<MoveHandler> moveHandlers_;
  uint64_t moveHandlersVersion_ = UINT64_MAX;

  struct Playback {
    int state = -1;
    double time = 0;    // normalised
    bool fresh = true;  // entered and not yet advanced: an event at 0 is still due
  };
  struct LayerRun {
    Playback current;
    Playback next;
    const AnimatorTransition* transition = nullptr;
    double elapsed = 0;
    float weight = 1;
    // The values under which no transition out of quietState held: none is looked for again
    // while they stay the same.
    uint64_t quietFor = UINT64_MAX;
    int quietState = -1;
  };
  struct ParameterValue {
    std::string name;
    AnimatorParameterType type;
    double value;
  };
  struct DueEvent {
    double at;  // seconds into the step, for ordering
    const AnimatorEvent* event;
  };

  void Sync() const;
  void Bind(AnimatorController* asset, bool keepParameters) const;
  int Parameter(const std::string& name, AnimatorParameterType type) const;
  // Sets value `i` (none when negative), counting the change.
  void Write(int i, double value);
  // Nothing can happen in any layer until a value changes: steps may wait.
  bool Settled();
  void CatchUp();  // plays the time Animate kept
  void StepSettled(float deltaTime);
  void Warn(const std::string& name, const char* what) const;

  void StepLayer(int layer, double seconds, Vec3& motion);
  // The transition to take within `seconds`, the wait until it and its exit point (or -1);
  // `anyHolds` tells whether the conditions of any way out held.
  const AnimatorTransition* NextTransition(const AnimatorLayer& layer, const LayerRun& run,
                                           bool canTakeAtOnce, double seconds, double& wait,
                                           double& exitPoint, bool& anyHolds) const;
  double ExitWait(const AnimatorState& state, const Playback& p, float exitTime, double seconds,
                  double& point) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  double Rate(const AnimatorState& state) const;  // normalised time per second
  // Plays `seconds` of a state (ending at normalised time `endAt` when given).
  void Advance(const AnimatorLayer& layer, bool fires, Playback& p, double seconds,
               double stepOffset, float motionWeight, Vec3& motion, double endAt = -1);
  AnimatorStateInfo Info(int layer, const Playback& p) const;
  // The layer and playback GetPoseStateInfo describes, or a null playback.
  const Playback* Shown(int& layer) const;
  void Dispatch(const std::vector<DueEvent>& events);

  // Runtime state follows `controller`; Sync() rebinds lazily when the field was reassigned.
  mutable AnimatorController* bound_ = nullptr;
  mutable std::vector<ParameterValue> values_;  // in the controller's order
  mutable uint64_t valuesVersion_ = 0;          // counts the changes of values_
  mutable std::vector<LayerRun> layers_;
  Vec3 deltaPosition_{0.0f};
  std::vector<DueEvent> due_;
  mutable double waiting_ = 0;  // seconds of play kept by Animate for the next step
  unsigned frames_ = 0;
  unsigned phase_ = 0;
  // Last, after what every step reads.
  mutable std::vector<std::string> warned_;
};

}  // namespace engine
