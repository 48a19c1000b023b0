#pragma once
// The objects of the running world and the per-frame phases that call their components.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class Scene {
 public:
  Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  // A new active object. Its components wake as they are added.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // An object under construction: components added to it wait for Build() before waking.
  GameObject& CreateUnbuilt(std::string name, Transform* parent = nullptr);
  // Wakes a tree made with CreateUnbuilt: creation and enable calls, then first-frame calls
  // are queued.
  void Build(GameObject& root);
  // Marks a tree as a template: inactive for ever, cloned by Instantiate.
  void MakeTemplate(GameObject& root);

  // "A/B/C" from the root objects.
  GameObject* Find(std::string_view path) const;
  GameObject* FindWithTag(std::string_view tag) const;
  const std::vector<GameObject*>& roots() const { return roots_; }
  template <class T>
  T* FindObjectOfType() const {
    for (GameObject* root : roots_)
      if (T* t = root->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (GameObject* root : roots_)
      for (T* t : root->GetComponentsInChildren<T>()) out.push_back(t);
    return out;
  }

  // Clones an object tree with every component's fields; references into the cloned tree
  // point into the clone.
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject& Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);
  // A clone whose components wait for Build() before waking (loading).
  GameObject& InstantiateUnbuilt(const GameObject& original, Transform* parent = nullptr);

  // Destruction happens at the end of the frame (or after `delay` seconds of game time).
  void Destroy(GameObject& object, float delay = 0);
  void Destroy(Component& component);

  // Destroys every object, with their destruction calls. The scene stays reachable meanwhile.
  void Unload();
  bool unloading() const { return unloading_; }
  // Different for every scene of the process, unlike its address, which a new scene may reuse.
  uint64_t serial() const { return serial_; }
  size_t objectCount() const { return objects_.size(); }
  // Moves on whenever a component joins or leaves an object or an object changes parent: a
  // component found by looking around stays the one to find while this holds still. Each
  // object's own version (GameObject::structureVersion) is the finer one to watch.
  uint64_t structureVersion() const { return structureVersion_; }

  // Authored scene-wide settings (navigation, lighting, ...), read by the engine's systems.
  nlohmann::json settings = nlohmann::json::object();
  std::string sourcePath;

  // The frame's phases, called by the engine.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();
  void FlushDestroyed();

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  GameObject& NewObject(std::string name, Transform* parent, bool building);
  void Register(Component& component);
  // Every enable and disable call goes through these, which keep the per-frame lists.
  void CallEnable(Component& component);
  void CallDisable(Component& component);
  void QueueStart(Component& component);
  void Wake(GameObject& object);
  void Sleep(GameObject& object);
  // Destroys the tree but leaves `object` in its parent's children or the roots.
  void DestroyTree(GameObject& object);
  // Removes the destroyed from the children of `parent`, or from the roots when null.
  void DropDestroyed(Transform* parent);
  void DestroyNow(Component& component);
  void Unroot(GameObject& object);
  // The object's components or parent changed.
  void Restructured(GameObject& object);
  void Reroot(GameObject& object);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  void Forget(Component& component);
  // All non-template components, by execution order and in creation order within one.
  std::vector<Component*> AllComponents() const;

  // The components whose type overrides one per-frame call, so that a phase walks only them.
  // Every component with its enable call made is in its types' lists, but for Update while
  // it says it is idle (and may still be for a while after its disable call or saying so):
  // a phase tests each as it would have tested them all.
  enum Phase { kFixedUpdatePhase, kUpdatePhase, kLateUpdatePhase, kPhaseCount };
  struct PhaseList {
    std::vector<Component*> members;  // by execution order, then in order of joining the scene
    std::vector<Component*> joining;  // enabled while the phase did not run, in no order
    // Disabled or idle since: to drop before the phase runs again, unless back by then. Only
    // these are looked at, not the thousands that stay.
    std::vector<Component*> leaving;
  };
  void RunPhase(Phase phase);
  void Tidy(PhaseList& list);
  void Join(Component& component);
  void Leave(Component& component);  // for good: forgotten or destroyed
  void UpdateIdleChanged(Component& component);
  static bool InPhaseOrder(const Component* a, const Component* b);
  std::array<PhaseList, kPhaseCount> phases_;
  PhaseList* running_ = nullptr;
  size_t nextToCall_ = 0;  // in running_->members
  uint64_t joinings_ = 0;
  uint64_t structureVersion_ = 0;
  std::vector<Component*> pendingStart_;
  std::vector<GameObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
  // The objects and components DestroyTree expired (still allocated), by address: the lists
  // drop them by value, without reading their live neighbours.
  std::vector<const void*> expired_;
  std::vector<std::pair<Ref<GameObject>, double>> timedDestroy_;
  uint64_t serial_ = NextSerial();
  static uint64_t NextSerial() {
    static uint64_t next = 1;
    return next++;
  }
  bool unloading_ = false;
  bool anyDestroyed_ = false;
};

// The current engine's scene, as components use it.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
void Destroy(GameObject& object, float delay = 0);
void Destroy(Component& component);

}  // namespace engine
