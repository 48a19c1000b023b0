// The world and its bodies: registering colliders and bodies, building their Bullet objects,
// taking up what the components and transforms changed, and the step. The contacts and
// triggers after the step are in PhysicsContacts.cpp, the queries in PhysicsQueries.cpp.

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/PhysicsEntries.h"

namespace engine {

namespace {

constexpr float kLightest = 1e-7f;  // the least mass a dynamic body may have

// Drag as a share of speed lost per second, the way Bullet damps: v *= (1 - d)^dt.
float Damping(float drag, float dt) {
  if (drag <= 0) return 0;
  return Clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageBounce(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// Bullet's process-wide hooks. Ours act only on shapes tagged as ours; they are set while any
// world exists, and what was there before comes back when the last world goes.
struct BulletHooks {
  btShapePairCallback compound = nullptr;
  btShapePairCallback compoundCompound = nullptr;
  CalculateCombinedCallback friction = nullptr;
  CalculateCombinedCallback restitution = nullptr;

  static BulletHooks Installed() {
    return {gCompoundChildShapePairCallback, gCompoundCompoundChildShapePairCallback,
            gCalculateCombinedFrictionCallback, gCalculateCombinedRestitutionCallback};
  }
  void Install() const {
    gCompoundChildShapePairCallback = compound;
    gCompoundCompoundChildShapePairCallback = compoundCompound;
    gCalculateCombinedFrictionCallback = friction;
    gCalculateCombinedRestitutionCallback = restitution;
  }
};
constexpr BulletHooks kOurHooks{&PairFilter::ChildShapesMayTouch, &PairFilter::ChildShapesMayTouch,
                                &AverageFriction, &AverageBounce};
int liveWorlds = 0;
BulletHooks hooksBefore;

// Bullet's world, spared what ours does itself or never asks for.
class LeanWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Bullet boxes every awake object before each step. Our colliders' own objects (static
  // solids, and triggers, which stay awake) are boxed when we move them: only bodies are left.
  void updateAabbs() override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* o = m_collisionObjects[i];
      if (o->getUserIndex() == kColliderTag) continue;
      if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
    }
  }

  // Continuous collision is off (see below), so no contact is ever predicted: Bullet would
  // still work out where every body goes before it finds that out.
  void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }

  // Bullet damps the bodies and foresees their next poses, which only continuous collision
  // and motion states read: we have neither.
  void predictUnconstraintMotion(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (!body->isStaticOrKinematicObject()) body->applyDamping(timeStep);
    }
  }
};

}  // namespace

// ---- The world ----

PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<LeanWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                         configuration_.get())),
      filter_(std::make_unique<PairFilter>()) {
  filter_->world = this;
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // Bullet updates the boxes of awake objects; we update the others when we move them.
  world_->setForceUpdateAllAabbs(false);
  // No body asks for continuous collision: a box need not reach back to the last step's pose.
  world_->getDispatchInfo().m_useContinuous = false;
  // A body whose box moved would look for its new neighbours in both trees of the broadphase
  // there and then, from their roots, one body at a time: with every zombie moving each step,
  // one sweep of the trees against each other finds them all for less.
  static_cast<btDbvtBroadphase*>(broadphase_.get())->m_deferedcollide = true;
  world_->setGravity(Bt(gravity));
  builtGravity_ = gravity;
  layerMasks_.fill(~0u);
  if (liveWorlds++ == 0) {
    hooksBefore = BulletHooks::Installed();
    kOurHooks.Install();
  }
}

PhysicsWorld::~PhysicsWorld() {
  // Components outliving the world become plain components again.
  for (auto& e : colliders_) {
    if (e->object) world_->removeCollisionObject(e->object.get());
    e->collider->world_ = nullptr;
    e->collider->entry_ = nullptr;
  }
  for (auto& b : bodies_) {
    world_->removeRigidBody(b->body.get());
    b->rigidbody->velocity_ = ToVec(b->body->getLinearVelocity());
    b->rigidbody->angularVelocity_ = ToVec(b->body->getAngularVelocity());
    b->rigidbody->world_ = nullptr;
    b->rigidbody->entry_ = nullptr;
  }
  pairs_.clear();
  world_.reset();
  bodies_.clear();
  colliders_.clear();
  if (--liveWorlds == 0) hooksBefore.Install();
}

// ---- Layers and ignored pairs ----

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return;
  if (ignore) {
    layerMasks_[layerA] &= ~(1u << layerB);
    layerMasks_[layerB] &= ~(1u << layerA);
  } else {
    layerMasks_[layerA] |= 1u << layerB;
    layerMasks_[layerB] |= 1u << layerA;
  }
  ReaddAll();
}

namespace {

// The pairs of `"physics": {"ignoreLayerCollisions": [[a, b], ...]}`, each layer 0 to 31.
std::vector<std::pair<int, int>> IgnoredLayersOf(const Json& settings, const std::string& file) {
  std::vector<std::pair<int, int>> pairs;
  if (!settings.is_object() || !settings.contains("physics")) return pairs;
  const Json& physics = settings["physics"];
  const std::string where = file + ": /settings/physics";
  if (!physics.is_object())
    throw LoadError(where + ": expected an object, found " + physics.dump());
  for (auto& [key, value] : physics.items()) {
    if (key != "ignoreLayerCollisions")
      throw LoadError(where + ": unknown key '" + key + "' (expected ignoreLayerCollisions)");
    if (!value.is_array())
      throw LoadError(where + "/" + key + ": expected an array of layer pairs, found " +
                      value.dump());
    for (size_t i = 0; i < value.size(); ++i) {
      const Json& pair = value[i];
      auto layer = [](const Json& l) {
        return l.is_number_integer() && l.get<int64_t>() >= 0 && l.get<int64_t>() <= 31;
      };
      if (!pair.is_array() || pair.size() != 2 || !layer(pair[0]) || !layer(pair[1]))
        throw LoadError(where + "/" + key + "/" + std::to_string(i) +
                        ": expected two layers from 0 to 31, found " + pair.dump());
      pairs.emplace_back(pair[0].get<int>(), pair[1].get<int>());
    }
  }
  return pairs;
}

}  // namespace

void PhysicsWorld::TakeUpSceneSettings() {
  const Scene& scene = Engine::Current().scene();
  if (settingsFor_ == scene.serial()) return;
  settingsFor_ = scene.serial();
  for (auto [a, b] : sceneIgnoredLayers_) IgnoreLayerCollision(a, b, false);
  sceneIgnoredLayers_.clear();
  try {
    sceneIgnoredLayers_ =
        IgnoredLayersOf(scene.settings, scene.sourcePath.empty() ? "scene" : scene.sourcePath);
  } catch (const LoadError& e) {
    Log::Error(std::string("Layer collisions left as they were: ") + e.what());
  }
  for (auto [a, b] : sceneIgnoredLayers_) IgnoreLayerCollision(a, b);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
  return !((layerMasks_[layerA] >> layerB) & 1u);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  if (ignore)
    ignoredPairs_.insert(KeyOf(a, b));
  else
    ignoredPairs_.erase(KeyOf(a, b));
  // Pairs Bullet already tracks are only filtered when they start: start them again.
  for (Collider* c : {&a, &b}) {
    if (c->world_ != this) continue;
    ColliderEntry& e = *c->entry_;
    if (e.object)
      Readd(*e.object);
    else if (e.inBody)
      Readd(*e.body->body);
  }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  return ignoredPairs_.count(KeyOf(a, b)) > 0;
}

bool PhysicsWorld::MayTouchLayers(uint32_t layersA, uint32_t layersB) const {
  for (uint32_t rest = layersA; rest; rest &= rest - 1)
    if (layerMasks_[std::countr_zero(rest)] & layersB) return true;
  return false;
}

bool PhysicsWorld::MayTouch(const ColliderEntry& a, const ColliderEntry& b) const {
  if (!((layerMasks_[a.layer] >> b.layer) & 1u)) return false;
  return ignoredPairs_.empty() || !ignoredPairs_.count(KeyOf(*a.collider, *b.collider));
}

void PhysicsWorld::Readd(btCollisionObject& object) {
  if (auto* body = btRigidBody::upcast(&object)) {
    world_->removeRigidBody(body);
    world_->addRigidBody(body);
    auto* b = static_cast<BodyEntry*>(body->getUserPointer());
    body->setGravity(b->gravity && !b->kinematic ? Bt(gravity) : btVector3(0, 0, 0));
    body->activate(true);
  } else {
    world_->removeCollisionObject(&object);
    world_->addCollisionObject(&object);
  }
}

void PhysicsWorld::WakeBodiesNear(const btCollisionObject& object) {
  // A moved static collider would not otherwise disturb bodies asleep where it now is.
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (o->getUserIndex() == kBodyTag) o->activate(true);
      return true;
    }
  } waker;
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  broadphase_->aabbTest(lo, hi, waker);
}

void PhysicsWorld::ReaddAll() {
  for (auto& b : bodies_) Readd(*b->body);
  for (auto& e : colliders_)
    if (e->object) Readd(*e->object);
}

// ---- Colliders ----

BodyEntry* PhysicsWorld::BodyOf(const Collider& c) const {
  for (GameObject* o = &c.gameObject(); o; o = o->parentObject())
    for (auto& comp : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->world_ == this)
        return rb->entry_;
  return nullptr;
}

void PhysicsWorld::Add(Collider& c) {
  auto owned = std::make_unique<ColliderEntry>();
  ColliderEntry& e = *owned;
  e.world = this;
  e.collider = &c;
  e.transform = &c.transform();
  c.world_ = this;
  c.entry_ = &e;
  colliders_.push_back(std::move(owned));
  e.parent = c.transform().parent();
  e.attachVersion = attachVersion_;
  e.body = BodyOf(c);
  BuildShape(e);
  Attach(e);
  // Fields are often set just after the component is added: look again before the next query.
  pending_.push_back(&e);
}

void PhysicsWorld::Remove(Collider& c, bool quiet) {
  ColliderEntry* e = c.entry_;
  if (!e) return;
  Detach(*e);
  std::erase(pending_, e);
  if (quiet)
    std::erase_if(pairs_, [&](auto& p) { return p.second->a == &c || p.second->b == &c; });
  else
    EndPairsOf(c);
  c.world_ = nullptr;
  c.entry_ = nullptr;
  std::erase_if(colliders_, [&](auto& p) { return p.get() == e; });
}

void PhysicsWorld::Forget(Collider& c) {
  uint64_t id = c.InstanceId();
  std::erase_if(ignoredPairs_, [&](const PairKey& k) { return k.first == id || k.second == id; });
}

void PhysicsWorld::BuildShape(ColliderEntry& e) {
  Collider& c = *e.collider;
  e.key = c.shapeKey();
  e.scale = c.transform().lossyScale();
  e.trigger = c.isTrigger;
  e.layer = Clamp(c.gameObject().layer, 0, 31);
  e.friction = c.friction;
  e.bounciness = c.bounciness;
  e.shape = c.CreateShape(e.scale);
  if (e.shape) {
    e.shape->setUserPointer(&e);
    e.shape->setUserIndex(kColliderTag);
  }
}

namespace {

// The world pose of a collider's shape: its centre moved with the object's scale and turn.
void OwnPose(const Collider& c, Vec3& position, Quat& rotation) {
  const Transform& t = c.transform();
  Vec3 center = c.shapeCenter();
  position = center == Vec3(0.0f) ? t.position() : t.TransformPoint(center);
  rotation = t.rotation();
}

// The pose of a collider's shape in its body's frame, from the local poses between the two:
// unlike a difference of world poses it does not wobble with the body's distance from the
// origin, so a part that stays put keeps its pose to the bit and its compound is left alone.
void PartPose(const Collider& c, const Rigidbody& rb, Vec3& position, Quat& rotation) {
  const Transform& body = rb.transform();
  position = c.shapeCenter();
  rotation = Identity();
  for (const Transform* t = &c.transform(); t && t != &body; t = t->parent()) {
    position = t->localPosition() + t->localRotation() * (t->localScale() * position);
    rotation = t->localRotation() * rotation;
  }
  position *= body.lossyScale();
  rotation = glm::normalize(rotation);
}

uint32_t PartLayers(const BodyEntry& b) {
  uint32_t layers = 0;
  for (const ColliderEntry* p : b.parts) layers |= 1u << p->layer;
  return layers;
}

template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

struct ChainChange {
  bool pose = false;   // the shape's pose moved: world for its own object, in the body for a part
  bool scale = false;  // its lossy scale may have changed
};

// Takes up the local poses from `from` up to the root into `chain`. From `carrier` up (a part's
// body), only the scales count: the body carries the part along.
ChainChange TakeUpChain(const Transform& from, const Transform* carrier, PoseChain& chain) {
  ChainChange change;
  size_t i = 0;
  bool carried = false;
  for (const Transform* t = &from; t; t = t->parent(), ++i) {
    carried = carried || t == carrier;
    if (i == chain.size()) {
      chain.push_back({});
      change = {true, true};
    }
    LocalPose& seen = chain[i];
    // Most levels of most chains stand still: the same bits, nothing to compare or keep.
    if (seen.transform == t && SameBits(seen.position, t->localPosition()) &&
        SameBits(seen.rotation, t->localRotation()) && SameBits(seen.scale, t->localScale()))
      continue;
    if (seen.transform != t) change = {true, true};  // put under another parent
    if (seen.scale != t->localScale()) change.scale = true;
    if (!carried && (seen.position != t->localPosition() || seen.rotation != t->localRotation()))
      change.pose = true;
    seen = {t, t->localPosition(), t->localRotation(), t->localScale()};
  }
  if (i != chain.size()) {
    chain.resize(i);
    change = {true, true};
  }
  return change;
}

}  // namespace

void PhysicsWorld::Attach(ColliderEntry& e) {
  if (!e.shape) return;
  Collider& c = *e.collider;
  if (e.body && !e.trigger) {
    PartPose(c, *e.body->rigidbody, e.position, e.rotation);
    e.inBody = true;
    e.body->parts.push_back(&e);
    e.body->shapeDirty = true;
    anyBodyDirty_ = true;
    return;
  }
  e.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *e.object;
  o.setCollisionShape(e.shape.get());
  o.setUserPointer(&e);
  o.setUserIndex(kColliderTag);
  int flags = e.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  // Triggers stay awake to see sleeping bodies come and go; a static solid sleeps, so that
  // Bullet leaves its box alone until we move it.
  o.setActivationState(e.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  o.setFriction(e.friction);
  o.setRestitution(e.bounciness);
  OwnPose(c, e.position, e.rotation);
  o.setWorldTransform(Pose(e.position, e.rotation));
  world_->addCollisionObject(&o);
}

void PhysicsWorld::Detach(ColliderEntry& e) {
  if (e.object) {
    world_->removeCollisionObject(e.object.get());
    e.object.reset();
  }
  if (e.inBody) {
    BodyEntry& b = *e.body;
    std::erase(b.parts, &e);
    e.inBody = false;
    e.partIndex = -1;
    // The body's shape still points at this one's: rebuild it before the shape can go.
    if (!b.leaving) RebuildBody(b);
  }
}

// Whether the collider's shape may have moved since the transforms' clock read `since`: a
// change on its transform or above it; for a part, only those below its body, as the body
// carries it, or of a scale or parent from there up.
bool PhysicsWorld::MayHaveMoved(const ColliderEntry& e, uint64_t since) {
  const Transform* t = e.transform;
  if (e.inBody)
    for (const Transform* carrier = e.body->transform; t != carrier; t = t->parent())
      if (!t || t->changedAt() > since) return true;
  for (; t; t = t->parent())
    if ((e.inBody ? t->rescaledAt() : t->changedAt()) > since) return true;
  return false;
}

// Bit for bit, which is cheaper: a field given an equal value of other bits (0 for -0) takes
// the long way, which compares values.
inline bool PhysicsWorld::FieldsAsBuilt(const ColliderEntry& e) const {
  const Collider& c = *e.collider;
  return e.attachVersion == attachVersion_ && SameBits(c.shapeKey(), e.key) &&
         SameBits(c.friction, e.friction) && SameBits(c.bounciness, e.bounciness) &&
         c.isTrigger == e.trigger && c.gameObject().layer == e.layer;
}

void PhysicsWorld::SyncCollider(ColliderEntry& e) {
  Collider& c = *e.collider;
  Transform& t = *e.transform;
  if (t.parent() != e.parent || e.attachVersion != attachVersion_) {
    e.parent = t.parent();
    e.attachVersion = attachVersion_;
    if (BodyEntry* found = BodyOf(c); found != e.body) {
      Detach(e);
      e.body = found;
      Attach(e);
    }
  }
  // The centre is part of the shape key, so a shape whose chain stood still has not moved.
  const ChainChange moved = TakeUpChain(t, e.inBody ? e.body->transform : nullptr, e.chain);
  const Vec3 scale = moved.scale ? t.lossyScale() : e.scale;
  if (c.shapeKey() != e.key || scale != e.scale || c.isTrigger != e.trigger) {
    Detach(e);
    BuildShape(e);
    Attach(e);
    return;
  }
  if (c.gameObject().layer != e.layer) {
    e.layer = Clamp(c.gameObject().layer, 0, 31);
    if (e.object) {
      Readd(*e.object);
    } else if (e.inBody) {
      e.body->layers = PartLayers(*e.body);
      Readd(*e.body->body);
    }
  }
  if (c.friction != e.friction || c.bounciness != e.bounciness) {
    e.friction = c.friction;
    e.bounciness = c.bounciness;
    if (e.object) {
      e.object->setFriction(e.friction);
      e.object->setRestitution(e.bounciness);
    } else if (e.inBody && e.body->parts.front() == &e) {
      e.body->body->setFriction(e.friction);
      e.body->body->setRestitution(e.bounciness);
    }
  }
  if (!moved.pose && !moved.scale) return;
  Vec3 position;
  Quat rotation;
  if (e.object) {
    OwnPose(c, position, rotation);
    if (position != e.position || rotation != e.rotation) {
      e.position = position;
      e.rotation = rotation;
      e.object->setWorldTransform(Pose(position, rotation));
      world_->updateSingleAabb(e.object.get());
      WakeBodiesNear(*e.object);
    }
  } else if (e.inBody) {
    PartPose(c, *e.body->rigidbody, position, rotation);
    if (position != e.position || rotation != e.rotation) {
      e.position = position;
      e.rotation = rotation;
      BodyEntry& b = *e.body;
      if (!b.shapeDirty && e.partIndex >= 0 && b.compound &&
          b.body->getCollisionShape() == b.compound.get()) {
        b.compound->updateChildTransform(e.partIndex, Pose(position, rotation), true);
        b.body->activate(true);
      } else {
        b.shapeDirty = true;
        anyBodyDirty_ = true;
      }
    }
  }
}

// ---- Bodies ----

void PhysicsWorld::Add(Rigidbody& rb) {
  auto owned = std::make_unique<BodyEntry>();
  BodyEntry& b = *owned;
  b.rigidbody = &rb;
  b.transform = &rb.transform();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &b.empty);
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b);
  b.body->setUserIndex(kBodyTag);
  Transform& t = rb.transform();
  btTransform pose = Pose(t.position(), t.rotation());
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.writtenPosition = t.position();
  b.writtenRotation = t.rotation();
  rb.world_ = this;
  rb.entry_ = &b;
  bodies_.push_back(std::move(owned));
  RebuildBody(b);
  b.body->setLinearVelocity(Bt(rb.velocity_));
  b.body->setAngularVelocity(Bt(rb.angularVelocity_));
  // Colliders below that were static, or parts of a body further up, join this one.
  ++attachVersion_;
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>())
    if (c->world_ == this) SyncCollider(*c->entry_);
  if (b.shapeDirty) RebuildBody(b);
}

void PhysicsWorld::Remove(Rigidbody& rb, bool quiet) {
  BodyEntry* b = rb.entry_;
  if (!b) return;
  rb.velocity_ = ToVec(b->body->getLinearVelocity());
  rb.angularVelocity_ = ToVec(b->body->getAngularVelocity());
  b->leaving = true;
  std::vector<ColliderEntry*> orphans;
  for (auto& e : colliders_)
    if (e->body == b) orphans.push_back(e.get());
  for (ColliderEntry* e : orphans) {
    Detach(*e);
    e->body = nullptr;
  }
  world_->removeRigidBody(b->body.get());
  rb.world_ = nullptr;
  rb.entry_ = nullptr;
  std::erase_if(bodies_, [&](auto& p) { return p.get() == b; });
  ++attachVersion_;
  // They stay where they are, static or on a body further up.
  for (ColliderEntry* e : orphans) {
    Collider& c = *e->collider;
    if (quiet)
      std::erase_if(pairs_, [&](auto& p) { return p.second->a == &c || p.second->b == &c; });
    else
      EndPairsOf(c);
    e->attachVersion = 0;                   // looked at again at the next sync
    e->body = quiet ? nullptr : BodyOf(c);  // objects being torn down are not searched
    Attach(*e);
  }
}

void PhysicsWorld::RebuildBody(BodyEntry& b) {
  btRigidBody& body = *b.body;
  if (body.isInWorld()) world_->removeRigidBody(&body);
  // The shape: nothing, the one part as it is, or a compound of the parts.
  std::unique_ptr<btCompoundShape> old = std::move(b.compound);
  btCollisionShape* shape = &b.empty;
  if (b.parts.size() == 1 && b.parts[0]->position == Vec3(0.0f) &&
      b.parts[0]->rotation == Identity() && b.parts[0]->collider->solid()) {
    shape = b.parts[0]->shape.get();
    b.parts[0]->partIndex = 0;
  } else if (!b.parts.empty()) {
    b.compound = std::make_unique<btCompoundShape>(true, int(b.parts.size()));
    for (size_t i = 0; i < b.parts.size(); ++i) {
      ColliderEntry& p = *b.parts[i];
      b.compound->addChildShape(Pose(p.position, p.rotation), p.shape.get());
      p.partIndex = int(i);
    }
    shape = b.compound.get();
  }
  body.setCollisionShape(shape);
  b.layers = PartLayers(b);
  body.setFriction(b.parts.empty() ? 0.6f : b.parts[0]->friction);
  body.setRestitution(b.parts.empty() ? 0.0f : b.parts[0]->bounciness);
  b.shapeDirty = false;

  Rigidbody& rb = *b.rigidbody;
  b.mass = rb.mass;
  b.kinematic = rb.isKinematic;
  b.gravity = rb.useGravity;
  b.drag = rb.drag;
  b.angularDrag = rb.angularDrag;
  b.constraints = rb.constraints;
  float mass = b.kinematic ? 0.0f : rb.mass;
  if (!b.kinematic && !(mass >= kLightest)) {
    Log::Warning("Rigidbody on '" + rb.gameObject().name + "': mass " + std::to_string(rb.mass) +
                 " is not above 0; it weighs " + std::to_string(kLightest) + " instead");
    mass = kLightest;
  }
  btVector3 inertia(0, 0, 0);
  if (mass > 0 && shape != &b.empty) shape->calculateLocalInertia(mass, inertia);
  body.setMassProps(mass, inertia);
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  int bodyFlags = b.gravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                            : body.getFlags() | BT_DISABLE_WORLD_GRAVITY;
  // A body that may not turn has no use for the gyroscopic torque the solver works out.
  if (HasFlag(b.constraints, RigidbodyConstraints::FreezeRotation))
    bodyFlags &= ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
  else
    bodyFlags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
  body.setFlags(bodyFlags);
  body.setDamping(Damping(b.drag, lastStep_), Damping(b.angularDrag, lastStep_));
  auto axis = [&](RigidbodyConstraints flag) { return HasFlag(b.constraints, flag) ? 0.0f : 1.0f; };
  body.setLinearFactor(btVector3(axis(RigidbodyConstraints::FreezePositionX),
                                 axis(RigidbodyConstraints::FreezePositionY),
                                 axis(RigidbodyConstraints::FreezePositionZ)));
  body.setAngularFactor(btVector3(axis(RigidbodyConstraints::FreezeRotationX),
                                  axis(RigidbodyConstraints::FreezeRotationY),
                                  axis(RigidbodyConstraints::FreezeRotationZ)));
  if (b.kinematic) {
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  body.updateInertiaTensor();
  world_->addRigidBody(&body);
  body.setGravity(b.gravity && !b.kinematic ? Bt(gravity) : btVector3(0, 0, 0));
}

void PhysicsWorld::SyncBody(BodyEntry& b) {
  Rigidbody& rb = *b.rigidbody;
  if (b.shapeDirty || rb.mass != b.mass || rb.isKinematic != b.kinematic ||
      rb.useGravity != b.gravity || rb.drag != b.drag || rb.angularDrag != b.angularDrag ||
      rb.constraints != b.constraints)
    RebuildBody(b);
}

void PhysicsWorld::FollowTransform(BodyEntry& b, bool boxNow) {
  btRigidBody& body = *b.body;
  Transform& t = *b.transform;
  if (b.movePosition || b.moveRotation) {
    // A kinematic move keeps the old pose as the start, so Bullet derives the body's speed
    // and pushes what is in the way; a dynamic body just goes there.
    Vec3 p = b.movePosition ? b.moveTo : t.position();
    Quat r = b.moveRotation ? b.turnTo : t.rotation();
    b.movePosition = b.moveRotation = false;
    body.setWorldTransform(Pose(p, r));
    if (!b.kinematic) body.setInterpolationWorldTransform(Pose(p, r));
    body.activate(true);
    t.SetPositionAndRotation(p, r);
  } else {
    Vec3 p = t.position();
    Quat r = t.rotation();
    if (p == b.writtenPosition && r == b.writtenRotation) return;
    // Moved by its transform: a teleport.
    btTransform pose = Pose(p, r);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.activate(true);
  }
  b.writtenPosition = t.position();
  b.writtenRotation = t.rotation();
  // The body is awake now, and a step boxes every awake object before it looks for contacts.
  if (boxNow) world_->updateSingleAabb(&body);
}

// ---- Taking up changes ----

void PhysicsWorld::SyncPending() {
  std::vector<ColliderEntry*> pending;
  pending.swap(pending_);
  for (ColliderEntry* e : pending) SyncCollider(*e);
  if (anyBodyDirty_) {
    anyBodyDirty_ = false;
    for (auto& b : bodies_)
      if (b->shapeDirty) RebuildBody(*b);
  }
}

void PhysicsWorld::SyncTransforms() {
  TakeUpChanges(false);
}

void PhysicsWorld::TakeUpChanges(bool stepNext) {
  pending_.clear();
  if (builtGravity_ != gravity) {
    builtGravity_ = gravity;
    world_->setGravity(Bt(gravity));
  }
  const uint64_t since = lastLook_;
  lastLook_ = Transform::Tick();
  // By index: a rebuild may move entries about. Most stand still as built: one look at each.
  for (size_t i = 0; i < colliders_.size(); ++i) {
    ColliderEntry& e = *colliders_[i];
    if (MayHaveMoved(e, since) || !FieldsAsBuilt(e)) SyncCollider(e);
  }
  anyBodyDirty_ = false;
  // The step needs each body's speed before it: take it while the body is at hand.
  for (auto& b : bodies_) {
    SyncBody(*b);
    FollowTransform(*b, !stepNext);
    if (stepNext) b->preStepVelocity = ToVec(b->body->getLinearVelocity());
  }
}

// ---- The step ----

void PhysicsWorld::FixedStep(float dt) {
  lastStep_ = dt;
  TakeUpSceneSettings();
  TakeUpChanges(true);
  world_->stepSimulation(dt, 0, dt);
  WriteTransforms();
  DispatchContacts();
}

void PhysicsWorld::WriteTransforms() {
  for (auto& b : bodies_) {
    if (b->kinematic || !b->body->isActive()) continue;
    const btTransform& pose = b->body->getWorldTransform();
    Transform& t = *b->transform;
    t.SetPositionAndRotation(ToVec(pose.getOrigin()), ToQuat(pose.getRotation()));
    b->writtenPosition = t.position();
    b->writtenRotation = t.rotation();
  }
}

// ---- What the components ask ----

Rigidbody* PhysicsWorld::AttachedBody(const Collider& c) const {
  return c.entry_ && c.entry_->body ? c.entry_->body->rigidbody : nullptr;
}

void PhysicsWorld::SyncOne(ColliderEntry& e) {
  SyncCollider(e);
  if (!e.body) return;
  BodyEntry& b = *e.body;
  if (b.shapeDirty) RebuildBody(b);
  if (!b.movePosition && !b.moveRotation) FollowTransform(b);  // moves wait for the step
}

Aabb PhysicsWorld::Bounds(const Collider& c) {
  ColliderEntry& e = *c.entry_;
  SyncOne(e);
  if (!e.shape) return {c.transform().position(), Vec3(0.0f)};
  btVector3 lo, hi;
  e.shape->getAabb(WorldPose(e), lo, hi);
  return {ToVec((lo + hi) * 0.5f), ToVec((hi - lo) * 0.5f)};
}

Vec3 PhysicsWorld::ClosestPoint(const Collider& c, const Vec3& point) {
  SyncOne(*c.entry_);
  return c.entry_->shape ? NearestPoint(*c.entry_, point) : point;
}

void PhysicsWorld::Refresh(Rigidbody& rb) {
  SyncBody(*rb.entry_);
}

btRigidBody& PhysicsWorld::BulletBody(Rigidbody& rb) {
  return *rb.entry_->body;
}

void PhysicsWorld::Teleport(Rigidbody& rb) {
  BodyEntry& b = *rb.entry_;
  b.movePosition = b.moveRotation = false;
  b.writtenPosition = Vec3(NAN);  // FollowTransform sees a change
  FollowTransform(b);
}

void PhysicsWorld::Move(Rigidbody& rb, const Vec3* position, const Quat* rotation) {
  BodyEntry& b = *rb.entry_;
  if (position) {
    b.movePosition = true;
    b.moveTo = *position;
  }
  if (rotation) {
    b.moveRotation = true;
    b.turnTo = *rotation;
  }
}

}  // namespace engine
