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
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

template <class T>
class ComponentRegistry : public EngineSystem {
 public:
  // Last in the frame's order, so that one made in the middle of a frame moves no other
  // system along; it has no share of the frame anyway.
  static constexpr int kOrder = INT_MAX;

  static void Enter(T& member) {
    auto& members = Engine::Current().System<ComponentRegistry>().members_;
    std::erase_if(members, [&](const Ref<T>& m) { return !m || m == &member; });
    members.push_back(Ref<T>(member));
  }
  static void Leave(T& member) {
    if (!Engine::HasCurrent()) return;
    if (auto* registry = Engine::Current().FindSystem<ComponentRegistry>())
      std::erase_if(registry->members_, [&](const Ref<T>& m) { return !m || m == &member; });
  }
  // The current engine's members; none when there is no engine.
  static std::vector<T*> Members() {
    std::vector<T*> out;
    if (!Engine::HasCurrent()) return out;
    if (auto* registry = Engine::Current().FindSystem<ComponentRegistry>()) {
      out.reserve(registry->members_.size());
      for (const Ref<T>& m : registry->members_)
        if (T* t = m.Get()) out.push_back(t);
    }
    return out;
  }

 private:
  std::vector<Ref<T>> members_;
};

}  // namespace engine
