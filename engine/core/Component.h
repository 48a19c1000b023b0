#pragma once
// A behaviour attached to a GameObject, with the engine's lifecycle calls.

#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;

class Component : public Object {
 public:
  GameObject& gameObject() const { return *gameObject_; }
  // Its object's, kept here: asked thousands of times a frame, it should not cost a read of
  // the object.
  Transform& transform() const { return *transform_; }
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Starts a routine owned by this component: it ends when the object is destroyed or
  // deactivated. Runs at once up to its first wait.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Lifecycle, in the order the engine calls them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  // The app went to the background (true) or came back (false).
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}

  const TypeInfo* type() const { return type_; }

 protected:
  // Says that Update has nothing to do (or has again): while idle the scene leaves the
  // component off its Update list, instead of calling it thousands of times a frame for
  // nothing. Being idle changes nothing else: enabled, disabled, destroyed alike.
  void SetUpdateIdle(bool idle) {
    if (idle != updateIdle_) UpdateIdleChanged(idle);
  }
  // Between its enable call and its disable call: what a per-frame call needs.
  bool enableCallMade() const { return onEnableCalled_; }

 private:
  friend class GameObject;
  friend class Scene;
  void UpdateIdleChanged(bool idle);
  // Packed so that what each phase tests sits together, next to the virtual table's pointer,
  // and the Transform costs no size.
  bool enabled_ = true;
  bool objectActive_ = true;  // its object's activeInHierarchy, copied: a phase reads no object
  bool awoken_ = false;
  bool onEnableCalled_ = false;
  bool started_ = false;
  bool startQueued_ = false;  // waiting for its first-frame call
  bool destroying_ = false;
  bool updateIdle_ = false;  // off the Update list, as SetUpdateIdle asked
  uint8_t phaseLists_ = 0;   // the scene's per-frame call lists it is in, one bit each
  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // an object keeps its one Transform for life
  const TypeInfo* type_ = nullptr;
  int executionOrder_ = 0;  // its type's, taken when it joins the scene
  uint64_t joinedAt_ = 0;   // when it joined the scene: its place among those of its order
};

}  // namespace engine

#include "engine/core/GameObject.h"  // IWYU pragma: export
