#pragma once
// A named object in the scene: tag, layer, active flag, a Transform and components.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;
struct TypeInfo;

// Whether a component is a T, as dynamic_cast tells, asked of dynamic_cast once per concrete
// type: a lookup walks every component of an object, and a failed dynamic_cast walks the
// whole class tree.
template <class T>
class KindOf {
 public:
  static bool Holds(const Component& c) {
    if constexpr (std::is_base_of_v<T, Component>)
      return true;  // one of every component's bases
    else
      return Look(c);
  }
  static T* Cast(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(c);
    else
      return dynamic_cast<T*>(c);
  }

 private:
  static bool Look(const Component& c) {
    const std::type_info* type = &typeid(c);
    Table& table = Known();
    const size_t mask = table.slots.size() - 1;
    for (size_t i = Hash(type) & mask;; i = (i + 1) & mask) {
      if (table.slots[i].type == type) return table.slots[i].is;
      if (!table.slots[i].type) break;
    }
    const bool is = dynamic_cast<const T*>(&c) != nullptr;
    table.Remember(type, is);
    return is;
  }
  struct Slot {
    const std::type_info* type = nullptr;
    bool is = false;
  };
  static size_t Hash(const std::type_info* type) {
    return size_t((reinterpret_cast<uintptr_t>(type) >> 4) * 0x9E3779B97F4A7C15ull >> 40);
  }
  // Open addressing, never more than half full.
  struct Table {
    std::vector<Slot> slots = std::vector<Slot>(16);
    size_t count = 0;
    void Remember(const std::type_info* type, bool is) {
      if (++count * 2 > slots.size()) {
        std::vector<Slot> old(slots.size() * 2);
        old.swap(slots);
        for (const Slot& s : old)
          if (s.type) Put(s);
      }
      Put({type, is});
    }
    void Put(Slot slot) {
      const size_t mask = slots.size() - 1;
      size_t i = Hash(slot.type) & mask;
      while (slots[i].type) i = (i + 1) & mask;
      slots[i] = slot;
    }
  };
  static Table& Known() {
    static Table table;
    return table;
  }
};

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() const { return *transform_; }
  Scene& scene() const { return *scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  bool CompareTag(std::string_view t) const { return tag == t; }
  // True for the inactive source trees that templates are cloned from.
  bool isTemplate() const { return isTemplate_; }
  bool isDestroyed() const { return destroyed_; }

  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  Component* AddComponent(const TypeInfo& type);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroying_ && KindOf<T>::Holds(*c)) return KindOf<T>::Cast(c.get());
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroying_ && KindOf<T>::Holds(*c)) out.push_back(KindOf<T>::Cast(c.get()));
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  int childCount() const;
  GameObject& childObject(int index) const;
  GameObject* parentObject() const;
  // Moves on whenever a component joins or leaves this object or one above it, or one of them
  // changes parent: a component found on the object or up from it stays the one to find while
  // this holds still. Changes elsewhere in the scene leave it be.
  uint64_t structureVersion() const { return structureStamp_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  void RefreshActive(bool parentActive);
  // Every write goes through here: the components keep a copy.
  void SetActiveInHierarchy(bool value);

  Scene* scene_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool isTemplate_ = false;
  bool building_ = false;  // fields still being filled: lifecycle calls wait
  bool destroyed_ = false;
  // The scene's structure version at the last change to it or to one above it: each change
  // stamps the changed object's whole tree.
  uint64_t structureStamp_ = 0;
};

}  // namespace engine

namespace engine {

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (int i = 0; i < childCount(); ++i)
    if (auto* t = childObject(i).template GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (int i = 0; i < childCount(); ++i)
    for (T* t : childObject(i).template GetComponentsInChildren<T>(includeInactive))
      out.push_back(t);
  return out;
}

// Here, where GameObject is whole; inline, as the scene asks it of every component each phase.
inline bool Component::isActiveAndEnabled() const {
  return enabled_ && objectActive_ && !destroying_;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parentObject())
    if (auto* c = o->template GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace engine

#include "engine/core/Transform.h"
