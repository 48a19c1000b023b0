#include "engine/core/Scene.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

namespace {
// Each per-frame call, and whether a type overrides it; one the registry does not know may.
struct PhaseCall {
  bool TypeInfo::*overridden;
  void (Component::*call)();
};
// Indexed by Phase, just as phases_ is, so the entries must keep the order of that enum.
constexpr std::array<PhaseCall, 3> kPhaseCalls{{
    {&TypeInfo::hasFixedUpdate, &Component::FixedUpdate},
    {&TypeInfo::hasUpdate, &Component::Update},
    {&TypeInfo::hasLateUpdate, &Component::LateUpdate},
}};

// The addresses one pass of FlushDestroyed expired. A list of thousands is swept for a
// handful of them: their span, then a bit per hashed address, turn nearly every live entry
// away before any binary search.
class ExpiredSet {
 public:
  explicit ExpiredSet(std::vector<const void*>& addresses) : sorted_(addresses) {
    std::sort(addresses.begin(), addresses.end());
    low_ = reinterpret_cast<uintptr_t>(sorted_.front());
    high_ = reinterpret_cast<uintptr_t>(sorted_.back());
    for (const void* p : sorted_) bits_[Bit(p) / 64] |= uint64_t(1) << (Bit(p) % 64);
  }
  bool Has(const void* p) const {
    const auto at = reinterpret_cast<uintptr_t>(p);
    return at - low_ <= high_ - low_ && (bits_[Bit(p) / 64] >> (Bit(p) % 64) & 1) &&
           std::binary_search(sorted_.begin(), sorted_.end(), p);
  }

 private:
  static size_t Bit(const void* p) {
    return size_t((reinterpret_cast<uintptr_t>(p) * 0x9E3779B97F4A7C15ull) >> 54);
  }
  const std::vector<const void*>& sorted_;
  uintptr_t low_, high_;
  std::array<uint64_t, 16> bits_{};
};

void ForTree(GameObject& root, const std::function<void(GameObject&)>& fn) {
  fn(root);
  // Children can be reparented by the callback: walk a copy.
  auto children = root.transform().children();
  for (Transform* c : children) ForTree(c->gameObject(), fn);
}
}  // namespace

Scene::~Scene() {
  Unload();
}

void Scene::Unload() {
  if (unloading_) return;
  unloading_ = true;
  for (GameObject* root : std::vector<GameObject*>(roots_)) DestroyTree(*root);
  std::erase_if(roots_, [](GameObject* o) { return !o->IsAlive(); });
  // Templates, and whatever destruction calls made meanwhile, go without further calls.
  for (auto& o : objects_) o->Expire();
  for (auto& o : objects_)
    for (auto& c : o->components_) c->Expire();
  roots_.clear();
  for (PhaseList& list : phases_) {
    list.members.clear();
    list.joining.clear();
    list.leaving.clear();
  }
  pendingStart_.clear();
  destroyObjects_.clear();
  destroyComponents_.clear();
  timedDestroy_.clear();
  expired_.clear();
  objects_.clear();
}

GameObject& Scene::NewObject(std::string name, Transform* parent, bool building) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& o = *objects_.back();
  o.building_ = building;
  if (parent) {
    o.isTemplate_ = parent->gameObject().isTemplate_;
    parent->children_.push_back(&o.transform());
    o.transform().parent_ = parent;
    o.structureStamp_ = parent->gameObject().structureStamp_;
    o.SetActiveInHierarchy(parent->gameObject().activeInHierarchy_ && !o.isTemplate_);
  } else {
    roots_.push_back(&o);
  }
  return o;
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, false);
}

GameObject& Scene::CreateUnbuilt(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, true);
}

void Scene::Build(GameObject& root) {
  ForTree(root, [](GameObject& o) { o.building_ = false; });
  if (root.isTemplate_) return;
  Transform* p = root.transform().parent();
  root.SetActiveInHierarchy(!root.activeSelf_ ? false
                                              : (p ? p->gameObject().activeInHierarchy_ : true));
  std::function<void(GameObject&, bool)> wake = [&](GameObject& o, bool parentActive) {
    o.SetActiveInHierarchy(parentActive && o.activeSelf_);
    if (o.activeInHierarchy_) Wake(o);
    auto children = o.transform().children();
    for (Transform* c : children) wake(c->gameObject(), o.activeInHierarchy_);
  };
  wake(root, p ? p->gameObject().activeInHierarchy_ : true);
}

void Scene::MakeTemplate(GameObject& root) {
  Unroot(root);
  ForTree(root, [this](GameObject& o) {
    o.isTemplate_ = true;
    o.SetActiveInHierarchy(false);
    for (auto& c : o.components_) Forget(*c);
  });
}

void Scene::Register(Component& component) {
  Restructured(component.gameObject());
  if (&component == &component.gameObject().transform()) return;
  component.executionOrder_ = component.type() ? component.type()->ExecutionOrder() : 0;
  component.joinedAt_ = joinings_++;
  GameObject& o = component.gameObject();
  if (!o.building_ && o.activeInHierarchy_) {
    component.awoken_ = true;
    component.Awake();
    if (component.enabled_ && o.activeInHierarchy_ && !component.onEnableCalled_)
      CallEnable(component);
    QueueStart(component);
  }
}

void Scene::CallEnable(Component& component) {
  component.onEnableCalled_ = true;
  // Joined first: if OnEnable disables the component again, CallDisable must find its phase bits
  // set.
  Join(component);
  component.OnEnable();
}

void Scene::CallDisable(Component& component) {
  component.onEnableCalled_ = false;
  // It stays in its lists until their phases next run: taking it out now would move the
  // list a phase may be walking.
  for (size_t p = 0; p < kPhaseCount; ++p)
    if (component.phaseLists_ & (1u << p)) phases_[p].leaving.push_back(&component);
  component.OnDisable();
}

// joinedAt_ comes from a counter, so different components don't tie and Leave can find one by
// binary search. Both fields must stay fixed while a component is listed.
bool Scene::InPhaseOrder(const Component* a, const Component* b) {
  if (a->executionOrder_ != b->executionOrder_) return a->executionOrder_ < b->executionOrder_;
  return a->joinedAt_ < b->joinedAt_;
}

void Scene::Join(Component& component) {
  for (size_t p = 0; p < kPhaseCount; ++p) {
    const auto bit = uint8_t(1u << p);
    const TypeInfo* type = component.type_;
    if ((component.phaseLists_ & bit) || (type && !(type->*kPhaseCalls[p].overridden))) continue;
    if (p == kUpdatePhase && component.updateIdle_) continue;
    component.phaseLists_ |= bit;
    PhaseList& list = phases_[p];
    if (&list != running_ || !component.started_) {
      list.joining.push_back(&component);
      continue;
    }
    // Enabled again during its own phase: called in it if its turn is still to come.
    auto at = std::upper_bound(list.members.begin(), list.members.end(), &component, InPhaseOrder);
    if (size_t(at - list.members.begin()) < nextToCall_) ++nextToCall_;
    list.members.insert(at, &component);
  }
}

void Scene::Leave(Component& component) {
  for (size_t p = 0; p < kPhaseCount; ++p) {
    PhaseList& list = phases_[p];
    std::erase(list.leaving, &component);
    if (!(component.phaseLists_ & (1u << p))) continue;
    std::erase(list.joining, &component);
    auto at = std::lower_bound(list.members.begin(), list.members.end(), &component, InPhaseOrder);
    if (at == list.members.end() || *at != &component) continue;
    if (&list == running_ && size_t(at - list.members.begin()) < nextToCall_) --nextToCall_;
    list.members.erase(at);
  }
  component.phaseLists_ = 0;
}

void Scene::UpdateIdleChanged(Component& component) {
  if (component.updateIdle_) {
    // Off at the list's next tidying, like a disabled one: the phase may be walking it.
    if (component.phaseLists_ & (1u << kUpdatePhase))
      phases_[kUpdatePhase].leaving.push_back(&component);
  } else if (component.onEnableCalled_) {
    Join(component);
  }
}

void Scene::Tidy(PhaseList& list) {
  const auto bit = uint8_t(1u << (&list - phases_.data()));
  if (!list.leaving.empty()) {
    const bool update = &list == &phases_[kUpdatePhase];
    std::vector<size_t> dropped;  // places in members
    for (Component* c : list.leaving) {
      if (!(c->phaseLists_ & bit)) continue;  // already dropped: listed twice
      if (c->onEnableCalled_ && !(update && c->updateIdle_)) continue;
      c->phaseLists_ &= uint8_t(~bit);
      auto at = std::lower_bound(list.members.begin(), list.members.end(), c, InPhaseOrder);
      if (at != list.members.end() && *at == c)
        dropped.push_back(size_t(at - list.members.begin()));
      else
        std::erase(list.joining, c);
    }
    list.leaving.clear();
    // One sweep of pointers, reading none of the members that stay.
    std::sort(dropped.begin(), dropped.end());
    size_t kept = 0, next = 0;
    for (size_t i = 0; i < list.members.size(); ++i) {
      if (next < dropped.size() && dropped[next] == i) {
        ++next;
        continue;
      }
      list.members[kept++] = list.members[i];
    }
    list.members.resize(kept);
  }
  if (list.joining.empty()) return;
  std::sort(list.joining.begin(), list.joining.end(), InPhaseOrder);
  const size_t settled = list.members.size();
  list.members.insert(list.members.end(), list.joining.begin(), list.joining.end());
  list.joining.clear();
  std::inplace_merge(list.members.begin(), list.members.begin() + std::ptrdiff_t(settled),
                     list.members.end(), InPhaseOrder);
}

std::vector<Component*> Scene::AllComponents() const {
  // Built when asked, which is seldom: a list kept up to date cost a sweep of thousands
  // whenever anything came or went.
  std::vector<Component*> all;
  for (const auto& o : objects_) {
    if (o->isTemplate_ || !o->IsAlive()) continue;
    for (const auto& c : o->components_)
      if (c.get() != &o->transform()) all.push_back(c.get());
  }
  std::sort(all.begin(), all.end(), InPhaseOrder);
  return all;
}

void Scene::Forget(Component& component) {
  Leave(component);
}

void Scene::QueueStart(Component& component) {
  if (component.started_ || component.startQueued_) return;
  component.startQueued_ = true;
  pendingStart_.push_back(&component);
}

void Scene::Wake(GameObject& object) {
  // A component's creation call may add components: walk by index.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    if (c == &object.transform() || c->destroying_) continue;
    // An earlier call switched the object off: the remaining components wait for the next Wake.
    if (!object.activeInHierarchy_) return;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (c->enabled_ && object.activeInHierarchy_ && !c->onEnableCalled_) CallEnable(*c);
    QueueStart(*c);
  }
}

void Scene::Sleep(GameObject& object) {
  // Routines owned by the object end now, not at the next routine phase: it may be back by
  // then.
  if (Engine::HasCurrent()) Engine::Current().routines().StopAllOf(object);
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    // Tests onEnableCalled_ and not enabled_, so that each OnDisable answers an OnEnable.
    if (c->onEnableCalled_) CallDisable(*c);
  }
}

GameObject* Scene::Find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  // Root names may repeat: for "A/B", if the first A has no B, the next A is tried. Inactive roots
  // count too.
  for (GameObject* root : roots_) {
    if (root->name != first || root->destroyed_) continue;
    if (slash == std::string_view::npos) return root;
    if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->tag == tag && o->activeInHierarchy_ && !o->destroyed_) return o.get();
  return nullptr;
}

void Scene::Destroy(GameObject& object, float delay) {
  if (object.destroyed_) return;
  if (delay > 0) {
    // At time 10 a delay of 2.5 is due at 12.5. The weak reference lets the object go earlier by
    // other means without leaving a dangling pointer.
    timedDestroy_.push_back({Ref<GameObject>(object), Time::timeAsDouble() + delay});
    return;
  }
  // The whole tree is marked at once, so FindWithTag passes over it right away, but
  // isActiveAndEnabled doesn't look at this flag: its components can still get calls until
  // FlushDestroyed.
  ForTree(object, [](GameObject& o) { o.destroyed_ = true; });
  destroyObjects_.push_back(&object);
  anyDestroyed_ = true;
}

void Scene::Destroy(Component& component) {
  if (&component == &component.gameObject().transform()) {
    Destroy(component.gameObject());
    return;
  }
  if (component.destroying_) return;
  // Hides the component from GetComponent and ends its per-frame calls at once; OnDisable and
  // OnDestroy come in FlushDestroyed.
  component.destroying_ = true;
  Restructured(component.gameObject());
  destroyComponents_.push_back(&component);
  anyDestroyed_ = true;
}

// OnDestroy goes only to a component that had its Awake. Expire comes last, so references still
// work inside both calls.
void Scene::DestroyNow(Component& c) {
  if (c.onEnableCalled_) CallDisable(c);
  if (c.awoken_) c.OnDestroy();
  c.Expire();
}

void Scene::DropDestroyed(Transform* parent) {
  if (parent)
    std::erase_if(parent->children_, [](Transform* t) { return !t->IsAlive(); });
  else
    std::erase_if(roots_, [](GameObject* o) { return !o->IsAlive(); });
}

void Scene::DestroyTree(GameObject& object) {
  // Children go first, so that a parent's destruction call still sees a whole object. Each
  // list of children, and the roots, drop the destroyed in one sweep: erasing them one by one
  // made tearing down a large scene quadratic.
  auto children = object.transform().children();
  for (Transform* child : children) DestroyTree(child->gameObject());
  DropDestroyed(&object.transform());
  object.destroyed_ = true;
  Restructured(object);
  expired_.push_back(&object);
  for (auto& c : object.components_) {
    expired_.push_back(static_cast<const Component*>(c.get()));
    c->destroying_ = true;
    if (!object.isTemplate_)
      DestroyNow(*c);
    else
      c->Expire();
  }
  object.transform().Expire();
  object.transform().parent_ = nullptr;
  object.Expire();
}

void Scene::Restructured(GameObject& object) {
  // Handed down the tree now, so that asking (thousands of times a frame) reads one object
  // instead of walking its parents.
  const uint64_t stamp = ++structureVersion_;
  auto handDown = [stamp](GameObject& o, auto& self) -> void {
    o.structureStamp_ = stamp;
    for (Transform* child : o.transform().children_) self(child->gameObject(), self);
  };
  handDown(object, handDown);
}

void Scene::Unroot(GameObject& object) {
  std::erase(roots_, &object);
}
void Scene::Reroot(GameObject& object) {
  if (!object.isTemplate_) roots_.push_back(&object);
}

void Scene::RunStarts() {
  // First-frame calls for components woken since the last frame; creation calls they make
  // queue more for the next frame. One disabled or deactivated meanwhile is queued again when
  // it comes back.
  std::vector<Component*> pending;
  pending.swap(pendingStart_);
  std::stable_sort(pending.begin(), pending.end(), [](const Component* a, const Component* b) {
    return a->executionOrder_ < b->executionOrder_;
  });
  for (Component* c : pending) {
    // Cleared before the test, so that a component passed over here can be queued again by Wake.
    c->startQueued_ = false;
    if (c->started_ || c->destroying_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
}

void Scene::RunPhase(Phase phase) {
  PhaseList& list = phases_[phase];
  Tidy(list);
  // Components enabled, disabled or destroyed by the calls are tested as their turn comes.
  running_ = &list;
  const auto call = kPhaseCalls[phase].call;
  for (nextToCall_ = 0; nextToCall_ < list.members.size();) {
    Component* c = list.members[nextToCall_++];
    if (c->started_ && c->isActiveAndEnabled()) (c->*call)();
  }
  running_ = nullptr;
}

void Scene::RunFixedUpdate() {
  RunPhase(kFixedUpdatePhase);
}
void Scene::RunUpdate() {
  RunPhase(kUpdatePhase);
}
void Scene::RunLateUpdate() {
  RunPhase(kLateUpdatePhase);
}

void Scene::SendApplicationPause(bool paused) {
  for (Component* c : AllComponents())
    if (c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

void Scene::SendApplicationQuit() {
  for (Component* c : AllComponents())
    if (c->isActiveAndEnabled()) c->OnApplicationQuit();
}

void Scene::FlushDestroyed() {
  if (!timedDestroy_.empty()) {
    double now = Time::timeAsDouble();
    auto due = std::partition(timedDestroy_.begin(), timedDestroy_.end(),
                              [&](const auto& e) { return e.first && e.second > now; });
    std::vector<std::pair<Ref<GameObject>, double>> fire(due, timedDestroy_.end());
    timedDestroy_.erase(due, timedDestroy_.end());
    for (auto& e : fire)
      if (GameObject* o = e.first.Get()) Destroy(*o);
  }
  // Destruction calls may destroy more: repeat until nothing is left.
  while (anyDestroyed_) {
    anyDestroyed_ = false;
    std::vector<Component*> comps;
    comps.swap(destroyComponents_);
    for (Component* c : comps) {
      if (!c->IsAlive()) continue;
      GameObject& owner = c->gameObject();
      DestroyNow(*c);
      Forget(*c);
      std::erase(pendingStart_, c);
      std::erase_if(owner.components_, [&](const auto& p) { return p.get() == c; });
      Restructured(owner);
    }
    std::vector<GameObject*> objs;
    objs.swap(destroyObjects_);
    std::vector<Transform*> parents;
    bool roots = false;
    expired_.clear();
    for (GameObject* o : objs) {
      if (!o->IsAlive()) continue;
      if (Transform* parent = o->transform().parent_)
        parents.push_back(parent);
      else
        roots = true;
      DestroyTree(*o);
    }
    // What destruction calls asked for may already have gone with its object.
    std::erase_if(destroyComponents_, [](Component* c) { return !c->IsAlive(); });
    std::erase_if(destroyObjects_, [](GameObject* o) { return !o->IsAlive(); });
    // Components destroyed one by one are already out of every list, and freed: a new one
    // may have their address, so they stay out of the set.
    if (expired_.empty()) continue;
    const ExpiredSet gone(expired_);
    // A transform goes in as the component it is.
    auto transformGone = [&](const Transform* t) {
      return gone.Has(static_cast<const Component*>(t));
    };
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (Transform* parent : parents)
      if (!transformGone(parent)) std::erase_if(parent->children_, transformGone);
    if (roots) std::erase_if(roots_, [&](GameObject* o) { return gone.Has(o); });
    auto isGone = [&](Component* c) { return gone.Has(c); };
    for (PhaseList& list : phases_) {
      std::erase_if(list.members, isGone);
      std::erase_if(list.joining, isGone);
      std::erase_if(list.leaving, isGone);
    }
    std::erase_if(pendingStart_, isGone);
    std::erase_if(objects_, [&](const auto& o) { return gone.Has(o.get()); });
    expired_.clear();
  }
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
  return Engine::Current().scene().Instantiate(original, parent);
}
GameObject& Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
  return Engine::Current().scene().Instantiate(original, position, rotation, parent);
}
void Destroy(GameObject& object, float delay) {
  Engine::Current().scene().Destroy(object, delay);
}
void Destroy(Component& component) {
  Engine::Current().scene().Destroy(component);
}

}  // namespace engine
