/*
 * Builds an object around its one Transform, attaches further components, and carries changes of
 * the active flag down the tree. An object is active in the hierarchy when its own flag is set,
 * its parent is active and it is no template. Each component holds a copy of that result,
 * refreshed before the scene wakes or sleeps the object.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace engine {

// The Transform is wired by hand, since AddComponent copies transform_ into what it attaches; it
// is the first component and is not registered here.
GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene) {
  auto t = std::make_unique<Transform>();
  t->gameObject_ = this;
  t->transform_ = t.get();
  t->type_ = TypeRegistry::FindByTypeId(typeid(Transform));
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  c->transform_ = transform_;
  c->objectActive_ = activeInHierarchy_;
  // A type already set by the TypeInfo overload is kept.
  if (!c->type_) c->type_ = TypeRegistry::FindByTypeId(typeid(*c));
  components_.push_back(std::move(component));
  if (!isTemplate_) scene_->Register(*c);
  return c;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  auto c = type.create();
  c->type_ = &type;
  return AddComponent(std::move(c));
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  Transform* parent = transform_->parent();
  // A root counts as having an active parent.
  RefreshActive(parent ? parent->gameObject().activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_ && !isTemplate_;
  // Children depend on this object only through `now`, so an unchanged value ends the walk:
  // switching off a child of an inactive parent changes just its activeSelf_.
  if (now == activeInHierarchy_) return;
  SetActiveInHierarchy(now);
  // While building, the flags still spread but nothing is woken or put to sleep.
  if (building_) {
    for (Transform* child : transform_->children()) child->gameObject().RefreshActive(now);
    return;
  }
  // Parents wake and sleep before their children.
  if (now)
    scene_->Wake(*this);
  else
    scene_->Sleep(*this);
  for (Transform* child : transform_->children()) child->gameObject().RefreshActive(now);
}

void GameObject::SetActiveInHierarchy(bool value) {
  activeInHierarchy_ = value;
  for (auto& c : components_) c->objectActive_ = value;
}

int GameObject::childCount() const {
  return transform_->childCount();
}
GameObject& GameObject::childObject(int index) const {
  return transform_->GetChild(index)->gameObject();
}
GameObject* GameObject::parentObject() const {
  Transform* p = transform_->parent();
  return p ? &p->gameObject() : nullptr;
}

}  // namespace engine
