#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Bullet objects and shapes that stand for one of our colliders or bodies carry these tags.
constexpr int kColliderTag = 0x4c52434c;
constexpr int kBodyTag = 0x4c524244;
constexpr float kFarthest = 100000.0f;  // longer rays are cut here
constexpr float kLightest = 1e-7f;      // the least mass a dynamic body may have
// Rays start this far behind their origin, so that one from a point on a surface (feet on
// the ground, where resting bodies touch) or just below it still strikes it, at distance 0.
// (Bullet's default ray test also misses boxes from within about 1 cm: we use its GJK one.)
constexpr float kSkin = 0.01f;
constexpr float kGrazing = 1e-4f;  // cosine below which a ray only brushes a surface

btVector3 Bt(const Vec3& v) {
  return {v.x, v.y, v.z};
}
btQuaternion Bt(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
Vec3 ToVec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
Quat ToQuat(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}
btTransform Pose(const Vec3& p, const Quat& r) {
  return btTransform(Bt(r), Bt(p));
}

PhysicsWorld::PairKey KeyOf(const Collider& a, const Collider& b) {
  uint64_t x = a.InstanceId(), y = b.InstanceId();
  return x < y ? PhysicsWorld::PairKey{x, y} : PhysicsWorld::PairKey{y, x};
}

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

}  // namespace

// One collider in the world: its own static or trigger object, or a part of a body's shape.
struct ColliderEntry {
  PhysicsWorld* world = nullptr;
  Collider* collider = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
  BodyEntry* body = nullptr;                  // the attached body
  bool inBody = false;                        // a solid part of the body's shape
  int partIndex = -1;
  // As built: a change in any of these rebuilds or moves it.
  Collider::ShapeKey key{};
  Vec3 scale{1.0f};
  bool trigger = false;
  int layer = 0;
  float friction = 0, bounciness = 0;
  Vec3 position{0.0f};  // own object: the shape's world pose; part: its pose in the body
  Quat rotation = Identity();
  Transform* parent = nullptr;
  uint64_t attachVersion = 0;
};

struct BodyEntry {
  Rigidbody* rigidbody = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::vector<ColliderEntry*> parts;  // in the order of the compound's children
  bool shapeDirty = true;
  bool leaving = false;
  // As built.
  float mass = 0, drag = 0, angularDrag = 0;
  bool kinematic = false, gravity = true;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  // The transform's pose after our last write, to tell a teleport from our own move.
  Vec3 writtenPosition{0.0f};
  Quat writtenRotation = Identity();
  Vec3 preStepVelocity{0.0f};
  bool movePosition = false, moveRotation = false;
  Vec3 moveTo{0.0f};
  Quat turnTo = Identity();
};

struct PhysicsWorld::PairState {
  Collider* a = nullptr;  // the one with the lower id
  Collider* b = nullptr;
  bool trigger = false;
  bool entered = false;
  bool toldA = false, toldB = false;  // each side hears of the exit only after its enter
  uint64_t seenStep = 0;
  std::vector<ContactPoint> contacts;  // as seen from a
};

// ---- Bullet callbacks ----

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

// Parts of two compound bodies, or a part and another shape: layers and ignored pairs.
bool ChildShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
  if (s0->getUserIndex() != kColliderTag || s1->getUserIndex() != kColliderTag) return true;
  auto* a = static_cast<const ColliderEntry*>(s0->getUserPointer());
  auto* b = static_cast<const ColliderEntry*>(s1->getUserPointer());
  return a->world == b->world && a->world->MayTouch(*a, *b);
}

}  // namespace

// Which pairs of Bullet objects are tested at all. As in the engines the game was designed
// on: static and kinematic colliders only meet dynamic bodies, and triggers meet anything
// with a body.
struct PairFilter : btOverlapFilterCallback {
  const PhysicsWorld* world = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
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
    return true;
  }
};

// ---- The world ----

PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get())),
      filter_(std::make_unique<PairFilter>()) {
  filter_->world = this;
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // Bullet updates the boxes of awake objects; we update the others when we move them.
  world_->setForceUpdateAllAabbs(false);
  world_->setGravity(Bt(gravity));
  builtGravity_ = gravity;
  layerMasks_.fill(~0u);
  // Process-wide hooks; they only act on shapes tagged as ours.
  gCompoundChildShapePairCallback = &ChildShapesMayTouch;
  gCompoundCompoundChildShapePairCallback = &ChildShapesMayTouch;
  gCalculateCombinedFrictionCallback = &AverageFriction;
  gCalculateCombinedRestitutionCallback = &AverageBounce;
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

// The pose of a collider's shape in its body's frame.
void PartPose(const Collider& c, const Rigidbody& rb, Vec3& position, Quat& rotation) {
  if (&c.gameObject() == &rb.gameObject()) {
    position = c.shapeCenter() * c.transform().lossyScale();
    rotation = Identity();
    return;
  }
  Vec3 worldPosition;
  Quat worldRotation;
  OwnPose(c, worldPosition, worldRotation);
  Quat inverse = glm::inverse(rb.transform().rotation());
  position = inverse * (worldPosition - rb.transform().position());
  rotation = glm::normalize(inverse * worldRotation);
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

void PhysicsWorld::SyncCollider(ColliderEntry& e) {
  Collider& c = *e.collider;
  Transform& t = c.transform();
  if (t.parent() != e.parent || e.attachVersion != attachVersion_) {
    e.parent = t.parent();
    e.attachVersion = attachVersion_;
    if (BodyEntry* found = BodyOf(c); found != e.body) {
      Detach(e);
      e.body = found;
      Attach(e);
    }
  }
  Vec3 scale = t.lossyScale();
  if (c.shapeKey() != e.key || scale != e.scale || c.isTrigger != e.trigger) {
    Detach(e);
    BuildShape(e);
    Attach(e);
    return;
  }
  if (c.gameObject().layer != e.layer) {
    e.layer = Clamp(c.gameObject().layer, 0, 31);
    if (e.object)
      Readd(*e.object);
    else if (e.inBody)
      Readd(*e.body->body);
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
  body.setFlags(b.gravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                          : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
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

void PhysicsWorld::FollowTransform(BodyEntry& b) {
  btRigidBody& body = *b.body;
  Transform& t = b.rigidbody->transform();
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
  world_->updateSingleAabb(&body);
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
  pending_.clear();
  if (builtGravity_ != gravity) {
    builtGravity_ = gravity;
    world_->setGravity(Bt(gravity));
  }
  // By index: a rebuild may move entries about.
  for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
  anyBodyDirty_ = false;
  for (auto& b : bodies_) {
    SyncBody(*b);
    FollowTransform(*b);
  }
}

// ---- The step ----

void PhysicsWorld::FixedStep(float dt) {
  lastStep_ = dt;
  SyncTransforms();
  for (auto& b : bodies_) b->preStepVelocity = ToVec(b->body->getLinearVelocity());
  world_->stepSimulation(dt, 0, dt);
  WriteTransforms();
  DispatchContacts();
}

void PhysicsWorld::WriteTransforms() {
  for (auto& b : bodies_) {
    if (b->kinematic || !b->body->isActive()) continue;
    const btTransform& pose = b->body->getWorldTransform();
    Transform& t = b->rigidbody->transform();
    t.SetPositionAndRotation(ToVec(pose.getOrigin()), ToQuat(pose.getRotation()));
    b->writtenPosition = t.position();
    b->writtenRotation = t.rotation();
  }
}

ColliderEntry* PhysicsWorld::EntryOf(const btCollisionObject* object, int childIndex) const {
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
  std::vector<PairKey> touched;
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
          st->contacts.clear();
          touched.push_back(key);
        }
      }
      if (trigger) continue;
      // Bullet's normal points from body 1 toward body 0.
      Vec3 normal = ToVec(p.m_normalWorldOnB);
      bool aIs0 = st->a == c0;
      st->contacts.push_back({ToVec((p.m_positionWorldOnA + p.m_positionWorldOnB) * 0.5f),
                              aIs0 ? normal : -normal, p.getDistance(), st->a, st->b});
    }
  }

  struct Event {
    PairKey key;
    Phase phase;
  };
  std::vector<Event> events;
  events.reserve(touched.size());
  for (const PairKey& key : touched) {
    PairState& st = *pairs_[key];
    events.push_back({key, st.entered ? Phase::Stay : Phase::Enter});
    st.entered = true;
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

  // Calls may disable or destroy colliders, ending pairs: look each pair up again.
  dispatching_ = true;
  for (const Event& ev : events) {
    auto it = pairs_.find(ev.key);
    if (it == pairs_.end()) continue;
    PairState& st = *it->second;
    Collider& a = *st.a;
    Collider& b = *st.b;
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
    // The contacts as b sees them: normals reversed.
    std::vector<ContactPoint> forB = st.contacts;
    for (ContactPoint& cp : forB) {
      cp.normal = -cp.normal;
      std::swap(cp.thisCollider, cp.otherCollider);
    }
    Collision toA{&b, b.attachedRigidbody(), b.gameObject(), std::move(st.contacts), vb - va};
    Send(a, b, ev.phase, false, &toA);
    if (!pairs_.count(ev.key)) continue;
    st.toldB = true;
    Collision toB{&a, a.attachedRigidbody(), a.gameObject(), std::move(forB), va - vb};
    Send(b, a, ev.phase, false, &toB);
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

// ---- Queries ----

bool PhysicsWorld::Accepts(const ColliderEntry& e, int layerMask, bool hitTriggers) const {
  return ((uint32_t(layerMask) >> e.layer) & 1u) && (hitTriggers || !e.trigger);
}

btTransform PhysicsWorld::WorldPose(const ColliderEntry& e) const {
  if (e.object) return e.object->getWorldTransform();
  // A part sits at its pose in the body, whether or not the body's shape is rebuilt yet.
  return e.body->body->getWorldTransform() * Pose(e.position, e.rotation);
}

Vec3 PhysicsWorld::ClosestPoint(const ColliderEntry& e, const Vec3& point) const {
  btTransform pose = WorldPose(e);
  Vec3 local = ToVec(pose.invXform(Bt(point)));
  return ToVec(pose * Bt(e.collider->LocalClosestPoint(local, e.scale)));
}

namespace {

ColliderEntry* FromObject(const btCollisionObject* o) {
  return o->getUserIndex() == kColliderTag ? static_cast<ColliderEntry*>(o->getUserPointer())
                                           : nullptr;
}

// What every query callback does with a candidate.
struct QueryFilter {
  const PhysicsWorld& world;
  int layerMask;
  bool hitTriggers;
  bool Wants(btBroadphaseProxy* proxy) const {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kBodyTag) return true;  // its parts are judged one by one
    ColliderEntry* e = FromObject(o);
    return e && world.Accepts(*e, layerMask, hitTriggers);
  }
  ColliderEntry* Judge(const btCollisionObject* o,
                       const btCollisionWorld::LocalShapeInfo* info) const {
    ColliderEntry* e = world.EntryOf(o, info ? info->m_triangleIndex : -1);
    return e && world.Accepts(*e, layerMask, hitTriggers) ? e : nullptr;
  }
};

btVector3 WorldNormal(const btCollisionObject* o, const btVector3& n, bool inWorld) {
  return inWorld ? n : o->getWorldTransform().getBasis() * n;
}

// A ray strikes a surface it goes into after its start; it does not strike a shape it starts
// in (Bullet reports those at the very start) nor one it only grazes.
bool Counts(btScalar fraction, const btVector3& normal, const Vec3& direction) {
  return fraction > 0 && normal.dot(Bt(direction)) < -kGrazing * normal.length();
}

// A ray query that passes filtered, struck hits to `Take`: the part the closest and the all-hits
// queries share.
struct FilteredRay : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  Vec3 direction;
  FilteredRay(QueryFilter f, const Vec3& d) : filter(f), direction(d) {
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Wants(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
    ColliderEntry* e = filter.Judge(r.m_collisionObject, r.m_localShapeInfo);
    if (!e) return m_closestHitFraction;
    btVector3 n = WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, inWorld);
    if (!Counts(r.m_hitFraction, n, direction)) return m_closestHitFraction;
    m_collisionObject = r.m_collisionObject;
    return Take(e, r.m_hitFraction, n);
  }
  // Returns the fraction beyond which hits no longer matter.
  virtual btScalar Take(ColliderEntry* e, btScalar fraction, const btVector3& normal) = 0;
};

struct ClosestRay : FilteredRay {
  ColliderEntry* best = nullptr;
  btVector3 normal;
  using FilteredRay::FilteredRay;
  btScalar Take(ColliderEntry* e, btScalar fraction, const btVector3& n) override {
    best = e;
    normal = n;
    m_closestHitFraction = fraction;
    return fraction;
  }
};

struct AllRay : FilteredRay {
  struct Found {
    ColliderEntry* entry;
    float fraction;
    btVector3 normal;
  };
  std::vector<Found> found;
  using FilteredRay::FilteredRay;
  btScalar Take(ColliderEntry* e, btScalar fraction, const btVector3& n) override {
    auto it = std::find_if(found.begin(), found.end(), [&](auto& f) { return f.entry == e; });
    if (it == found.end())
      found.push_back({e, fraction, n});
    else if (fraction < it->fraction)
      *it = {e, fraction, n};
    return m_closestHitFraction;
  }
};

struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  Vec3 origin;
  float radius;
  ColliderEntry* best = nullptr;
  btVector3 normal, point;
  ClosestSweep(QueryFilter f, const Vec3& o, float r) : filter(f), origin(o), radius(r) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Wants(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
    ColliderEntry* e = filter.Judge(r.m_hitCollisionObject, r.m_localShapeInfo);
    if (!e || r.m_hitFraction <= 0) return m_closestHitFraction;
    // Already overlapping where it starts: not struck.
    if (Distance(filter.world.ClosestPoint(*e, origin), origin) < radius)
      return m_closestHitFraction;
    best = e;
    normal = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, inWorld);
    point = r.m_hitPointLocal;  // Bullet gives it in world space
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

struct Gather : btBroadphaseAabbCallback {
  std::vector<const btCollisionObject*> objects;
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

// The ray cut to the world's reach; false when there is nothing to cast.
bool Span(const Vec3& direction, float maxDistance, Vec3& unit, float& length) {
  unit = Normalize(direction);
  length = std::min(maxDistance, kFarthest);
  return unit != Vec3(0.0f) && length > 0;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask, bool hitTriggers) {
  Vec3 unit;
  float length;
  if (!Span(direction, maxDistance, unit, length)) return false;
  SyncPending();
  ClosestRay ray({*this, layerMask, hitTriggers}, unit);
  world_->rayTest(Bt(origin - unit * kSkin), Bt(origin + unit * length), ray);
  if (!ray.best) return false;
  hit.distance = std::max(0.0f, ray.m_closestHitFraction * (length + kSkin) - kSkin);
  hit.point = origin + unit * hit.distance;
  hit.normal = Normalize(ToVec(ray.normal));
  hit.collider = ray.best->collider;
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, int layerMask,
                                                 bool hitTriggers) {
  std::vector<RaycastHit> hits;
  Vec3 unit;
  float length;
  if (!Span(direction, maxDistance, unit, length)) return hits;
  SyncPending();
  AllRay ray({*this, layerMask, hitTriggers}, unit);
  world_->rayTest(Bt(origin - unit * kSkin), Bt(origin + unit * length), ray);
  for (auto& f : ray.found) {
    RaycastHit h;
    h.distance = std::max(0.0f, f.fraction * (length + kSkin) - kSkin);
    h.point = origin + unit * h.distance;
    h.normal = Normalize(ToVec(f.normal));
    h.collider = f.entry->collider;
    hits.push_back(h);
  }
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
  return hits;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                              RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers) {
  if (!(radius > 0)) return Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
  Vec3 unit;
  float length;
  if (!Span(direction, maxDistance, unit, length)) return false;
  SyncPending();
  btSphereShape ball(radius);
  ClosestSweep sweep({*this, layerMask, hitTriggers}, origin, radius);
  btTransform from(btQuaternion::getIdentity(), Bt(origin));
  btTransform to(btQuaternion::getIdentity(), Bt(origin + unit * length));
  world_->convexSweepTest(&ball, from, to, sweep, 0);
  if (!sweep.best) return false;
  hit.distance = sweep.m_closestHitFraction * length;
  hit.point = ToVec(sweep.point);
  hit.normal = Normalize(ToVec(sweep.normal));
  hit.collider = sweep.best->collider;
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                                   bool hitTriggers) {
  std::vector<Collider*> out;
  if (!(radius >= 0)) return out;
  SyncPending();
  Gather gather;
  broadphase_->aabbTest(Bt(center - Vec3(radius)), Bt(center + Vec3(radius)), gather);
  auto test = [&](const ColliderEntry& e) {
    if (Accepts(e, layerMask, hitTriggers) && Distance(ClosestPoint(e, center), center) <= radius)
      out.push_back(e.collider);
  };
  for (const btCollisionObject* o : gather.objects) {
    if (ColliderEntry* e = FromObject(o))
      test(*e);
    else if (o->getUserIndex() == kBodyTag)
      for (ColliderEntry* part : static_cast<const BodyEntry*>(o->getUserPointer())->parts)
        test(*part);
  }
  return out;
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
  return c.entry_->shape ? ClosestPoint(*c.entry_, point) : point;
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
