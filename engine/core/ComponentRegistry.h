#pragma once
// The enabled components of one type in the running engine, in the order they were enabled:
// how the renderer, the cameras and the user-interface layout find their members without
// walking the scene each frame. A component enters in its OnEnable and leaves in its
// OnDisable, which destruction and deactivation call first; one that vanishes without them
// reads as gone.
//
//   void Light::OnEnable() { ComponentRegistry<Light>::Enter(*this); }
//   void Light::OnDisable() { ComponentRegistry<Light>::Leave(*this); }
//   for (Light* light : ComponentRegistry<Light>::Members()) ...

#include <climits>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

template <class T>
class ComponentRegistry : public EngineSystem {
 public:
  // Last in the frame's order, so that one made in the middle of a frame moves no other
  // system along; it has no share of the frame anyway.
  static constexpr int kOrder = INT_MAX;

  // Entering and leaving cost the same however many members there are: a crowd toggles its
  // health bars' renderers every few frames among thousands.
  static void Enter(T& member) {
    auto& registry = Engine::Current().System<ComponentRegistry>();
    registry.Drop(member);
    // Before the list grows: those that vanished without leaving go too.
    if (registry.members_.size() == registry.members_.capacity()) registry.Compact();
    registry.at_[&member] = registry.members_.size();
    registry.members_.push_back(Ref<T>(member));
  }
  static void Leave(T& member) {
    if (!Engine::HasCurrent()) return;
    if (auto* registry = Engine::Current().FindSystem<ComponentRegistry>()) registry->Drop(member);
  }
  // The current engine's members; none when there is no engine.
  static std::vector<T*> Members() {
    std::vector<T*> out;
    if (!Engine::HasCurrent()) return out;
    if (auto* registry = Engine::Current().FindSystem<ComponentRegistry>()) {
      out.reserve(registry->members_.size() - registry->holes_);
      for (const Ref<T>& m : registry->members_)
        if (T* t = m.Get()) out.push_back(t);
    }
    return out;
  }

 private:
  // A member leaves a hole, so that the others keep their order; the holes go once they are
  // half the list.
  void Drop(T& member) {
    auto it = at_.find(&member);
    if (it == at_.end()) return;
    members_[it->second] = Ref<T>();
    at_.erase(it);
    if (++holes_ * 2 >= members_.size()) Compact();
  }
  void Compact() {
    std::erase_if(members_, [](const Ref<T>& m) { return !m; });
    at_.clear();
    for (size_t i = 0; i < members_.size(); ++i) at_[members_[i].Get()] = i;
    holes_ = 0;
  }

  std::vector<Ref<T>> members_;
  std::unordered_map<const T*, size_t> at_;  // where each member stands in members_
  size_t holes_ = 0;
};

}  // namespace engine
