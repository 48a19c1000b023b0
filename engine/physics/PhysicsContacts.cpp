// Contacts and triggers: which pairs Bullet tests at all, and after each step the enter, stay
// and exit calls that follow from its contacts.

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsEntries.h"

namespace engine {

// ---- Which pairs are tested ----

namespace {

struct Side {
  const BodyEntry* body = nullptr;
  const ColliderEntry* single = nullptr;
  bool dynamic = false;
  bool trigger = false;
  bool known = false;
};

Side SideOf(const btCollisionObject* o) {
  Side s;
  if (o->getUserIndex() == kColliderTag) {
    auto* e = static_cast<const ColliderEntry*>(o->getUserPointer());
    s = {e->body, e, false, e->trigger, true};
  } else if (o->getUserIndex() == kBodyTag) {
    auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
    // A body made of one shape is judged as that collider; a compound part by part.
    const ColliderEntry* only =
        b->parts.size() == 1 && !o->getCollisionShape()->isCompound() ? b->parts[0] : nullptr;
    s = {b, only, !b->kinematic, false, true};
  }
  return s;
}

uint32_t LayersOf(const Side& s) {
  return s.single ? 1u << s.single->layer : s.body->layers;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  Side a = SideOf(static_cast<btCollisionObject*>(p0->m_clientObject));
  Side b = SideOf(static_cast<btCollisionObject*>(p1->m_clientObject));
  if (!a.known || !b.known)
    return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
           (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
  if (a.body && a.body == b.body) return false;
  if (a.trigger || b.trigger) {
    if (!a.body && !b.body) return false;
  } else if (!a.dynamic && !b.dynamic) {
    return false;
  }
  if (a.single && b.single) return world->MayTouch(*a.single, *b.single);
  // A compound is let through to be judged part by part, unless no part may touch the other.
  return world->MayTouchLayers(LayersOf(a), LayersOf(b));
}

bool PairFilter::ChildShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
  if (s0->getUserIndex() != kColliderTag || s1->getUserIndex() != kColliderTag) return true;
  auto* a = static_cast<const ColliderEntry*>(s0->getUserPointer());
  auto* b = static_cast<const ColliderEntry*>(s1->getUserPointer());
  return a->world == b->world && a->world->MayTouch(*a, *b);
}

// ---- After the step ----

ColliderEntry* EntryOf(const btCollisionObject* object, int childIndex) {
  if (object->getUserIndex() == kColliderTag)
    return static_cast<ColliderEntry*>(object->getUserPointer());
  if (object->getUserIndex() != kBodyTag) return nullptr;
  auto* b = static_cast<const BodyEntry*>(object->getUserPointer());
  if (b->parts.size() == 1) return b->parts[0];
  if (childIndex < 0 || size_t(childIndex) >= b->parts.size()) return nullptr;
  return b->parts[childIndex];
}

void PhysicsWorld::DispatchContacts() {
  ++stepCount_;
  struct Event {
    PairKey key;
    PairState* state;
    Phase phase;
  };
  std::vector<Event> events;  // the pairs seen this step
  for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    // A manifold's points mostly share one pair of colliders: look the pair up once.
    const ColliderEntry *last0 = nullptr, *last1 = nullptr;
    PairState* st = nullptr;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      ColliderEntry* e0 = EntryOf(m->getBody0(), p.m_index0);
      ColliderEntry* e1 = EntryOf(m->getBody1(), p.m_index1);
      if (!e0 || !e1 || e0 == e1) continue;
      bool trigger = e0->trigger || e1->trigger;
      if (trigger && p.getDistance() > 0) continue;  // a trigger counts real overlap only
      Collider* c0 = e0->collider;
      if (e0 != last0 || e1 != last1) {
        last0 = e0;
        last1 = e1;
        Collider* c1 = e1->collider;
        PairKey key = KeyOf(*c0, *c1);
        auto& slot = pairs_[key];
        if (!slot) {
          slot = std::make_unique<PairState>();
          slot->a = c0->InstanceId() < c1->InstanceId() ? c0 : c1;
          slot->b = slot->a == c0 ? c1 : c0;
        }
        st = slot.get();
        if (st->seenStep != stepCount_) {
          st->seenStep = stepCount_;
          st->trigger = trigger;
          st->quiet = !Hears(*e0) && !Hears(*e1);
          st->contacts.clear();
          events.push_back({key, st, Phase::Enter});
        }
      }
      if (trigger || st->quiet) continue;
      // Bullet's normal points from body 1 toward body 0.
      Vec3 normal = ToVec(p.m_normalWorldOnB);
      bool aIs0 = st->a == c0;
      st->contacts.push_back({ToVec((p.m_positionWorldOnA + p.m_positionWorldOnB) * 0.5f),
                              aIs0 ? normal : -normal, p.getDistance(), st->a, st->b});
    }
  }

  for (Event& ev : events) {
    if (ev.state->entered) ev.phase = Phase::Stay;
    ev.state->entered = true;
  }
  std::vector<std::unique_ptr<PairState>> ended;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second->seenStep != stepCount_) {
      ended.push_back(std::move(it->second));
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }

  // Calls may add components, or disable or destroy colliders and end pairs: once a pair has
  // ended, each is looked up again, and once the scene has changed, who hears is.
  dispatching_ = true;
  const size_t live = pairs_.size();
  const Scene* scene = &Engine::Current().scene();
  const uint64_t serial = scene->serial(), structure = scene->structureVersion();
  const uint64_t attach = attachVersion_;
  auto asSeen = [&] {
    const Scene& now = Engine::Current().scene();
    return &now == scene && now.serial() == serial && now.structureVersion() == structure &&
           attachVersion_ == attach;
  };
  for (const Event& ev : events) {
    PairState* found = ev.state;
    if (pairs_.size() != live) {
      auto it = pairs_.find(ev.key);
      if (it == pairs_.end()) continue;
      found = it->second.get();
    }
    PairState& st = *found;
    Collider& a = *st.a;
    Collider& b = *st.b;
    // Most pairs (zombie against zombie) have nobody to tell: only remember they were told.
    // One that gains a listener from an earlier call of this step is heard without its points.
    auto hears = [&](Collider& c) { return !c.entry_ || Hears(*c.entry_); };
    if (st.quiet && (asSeen() || (!hears(a) && !hears(b)))) {
      st.toldA = st.toldB = true;
      continue;
    }
    Vec3 va(0.0f), vb(0.0f);
    if (a.entry_ && a.entry_->body) va = a.entry_->body->preStepVelocity;
    if (b.entry_ && b.entry_->body) vb = b.entry_->body->preStepVelocity;
    st.toldA = true;
    if (st.trigger) {
      Send(a, b, ev.phase, true, nullptr);
      if (!pairs_.count(ev.key)) continue;
      st.toldB = true;
      Send(b, a, ev.phase, true, nullptr);
      continue;
    }
    // The contact lists are lent to the calls and taken back, so that a step allocates none.
    if (Hears(a)) {
      Collision toA{&b, b.attachedRigidbody(), b.gameObject(), std::move(st.contacts), vb - va};
      Send(a, b, ev.phase, false, &toA);
      st.contacts = std::move(toA.contacts);
    }
    if (!pairs_.count(ev.key)) continue;
    st.toldB = true;
    if (!Hears(b)) continue;
    // The contacts as b sees them: normals reversed.
    contactsForB_.assign(st.contacts.begin(), st.contacts.end());
    for (ContactPoint& cp : contactsForB_) {
      cp.normal = -cp.normal;
      std::swap(cp.thisCollider, cp.otherCollider);
    }
    Collision toB{&a, a.attachedRigidbody(), a.gameObject(), std::move(contactsForB_), va - vb};
    Send(b, a, ev.phase, false, &toB);
    contactsForB_ = std::move(toB.contacts);
  }
  for (auto& st : ended) SendExit(*st);
  dispatching_ = false;
  while (!lateExits_.empty()) {
    auto st = std::move(lateExits_.front());
    lateExits_.erase(lateExits_.begin());
    SendExit(*st);
  }
}

void PhysicsWorld::SendExit(const PairState& st) {
  if (st.trigger) {
    if (st.toldA) Send(*st.a, *st.b, Phase::Exit, true, nullptr);
    if (st.toldB) Send(*st.b, *st.a, Phase::Exit, true, nullptr);
    return;
  }
  if (st.toldA) {
    Collision toA{st.b, st.b->attachedRigidbody(), st.b->gameObject(), {}, Vec3(0.0f)};
    Send(*st.a, *st.b, Phase::Exit, false, &toA);
  }
  if (st.toldB) {
    Collision toB{st.a, st.a->attachedRigidbody(), st.a->gameObject(), {}, Vec3(0.0f)};
    Send(*st.b, *st.a, Phase::Exit, false, &toB);
  }
}

void PhysicsWorld::EndPairsOf(Collider& c) {
  std::vector<std::unique_ptr<PairState>> ended;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second->a == &c || it->second->b == &c) {
      ended.push_back(std::move(it->second));
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
  // Whatever rested on it must not sleep on in the air.
  for (auto& st : ended)
    for (Collider* side : {st->a, st->b})
      if (side->entry_ && side->entry_->body) side->entry_->body->body->activate(true);
  // While calls are being made, a side may be in the middle of hearing its enter: its exit
  // waits until the calls of the step are done.
  if (dispatching_) {
    for (auto& st : ended) lateExits_.push_back(std::move(st));
    return;
  }
  for (auto& st : ended) SendExit(*st);
}

namespace {

bool HearsContacts(const Component& c) {
  return !c.type() || c.type()->hearsContacts;
}

}  // namespace

bool PhysicsWorld::Hears(Collider& self) {
  GameObject& object = self.gameObject();
  Rigidbody* rb = self.attachedRigidbody();
  for (GameObject* target : {&object, rb ? &rb->gameObject() : nullptr})
    if (target)
      for (const auto& c : target->components())
        if (HearsContacts(*c)) return true;
  return false;
}

bool PhysicsWorld::Hears(ColliderEntry& e) {
  uint64_t structure = e.collider->gameObject().structureVersion();
  if (structure != e.heardStructure || attachVersion_ != e.heardAttach) {
    e.heardStructure = structure;
    e.heardAttach = attachVersion_;
    e.hears = Hears(*e.collider);
  }
  return e.hears;
}

void PhysicsWorld::Send(Collider& self, Collider& other, Phase phase, bool trigger,
                        const Collision* collision) {
  GameObject& object = self.gameObject();
  if (object.isDestroyed() || object.scene().unloading()) return;
  // The collider's object, and the body's when the collider is a part of it.
  GameObject* targets[2] = {&object, nullptr};
  if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &object)
    targets[1] = &rb->gameObject();
  for (GameObject* target : targets) {
    if (!target || target->isDestroyed()) continue;
    // By index: a call may add components.
    for (size_t i = 0; i < target->components().size(); ++i) {
      Component* c = target->components()[i].get();
      if (!HearsContacts(*c)) continue;
      if (trigger) {
        if (phase == Phase::Enter)
          c->OnTriggerEnter(other);
        else if (phase == Phase::Stay)
          c->OnTriggerStay(other);
        else
          c->OnTriggerExit(other);
      } else {
        if (phase == Phase::Enter)
          c->OnCollisionEnter(*collision);
        else if (phase == Phase::Stay)
          c->OnCollisionStay(*collision);
        else
          c->OnCollisionExit(*collision);
      }
    }
  }
}

}  // namespace engine
