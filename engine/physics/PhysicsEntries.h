#pragma once
// Private to engine/physics: what the world keeps for each collider and body, and what the
// world's sources and Bullet's callbacks share about them. Components and the game see only
// PhysicsWorld.h.

#ifndef LR_PHYSICS_INTERNALS
#error "engine/physics/PhysicsEntries.h is private to engine/physics"
#endif

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Collider.h"
#include "engine/physics/ContactPoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Bullet objects and shapes that stand for one of our colliders or bodies carry these tags.
inline constexpr int kColliderTag = 0x4c52434c;
inline constexpr int kBodyTag = 0x4c524244;

inline btVector3 Bt(const Vec3& v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion Bt(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline Vec3 ToVec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quat ToQuat(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform Pose(const Vec3& p, const Quat& r) {
  return btTransform(Bt(r), Bt(p));
}

inline PhysicsWorld::PairKey KeyOf(const Collider& a, const Collider& b) {
  uint64_t x = a.InstanceId(), y = b.InstanceId();
  return x < y ? PhysicsWorld::PairKey{x, y} : PhysicsWorld::PairKey{y, x};
}

// One transform's own pose, as last taken up.
struct LocalPose {
  const Transform* transform = nullptr;
  Vec3 position{0.0f};
  Quat rotation = Identity();
  Vec3 scale{1.0f};
};

// The local poses from a collider's transform up to the root, the first few kept in place so
// that a step's look at a collider that stood still reads its entry and its transforms only.
class PoseChain {
 public:
  size_t size() const { return size_; }
  LocalPose& operator[](size_t i) { return i < kNear ? near_[i] : far_[i - kNear]; }
  void push_back(const LocalPose& pose) {
    if (size_ >= kNear)
      far_.push_back(pose);
    else
      near_[size_] = pose;
    ++size_;
  }
  void resize(size_t n) {
    while (size_ < n) push_back({});
    size_ = n;
    if (n < kNear) n = kNear;
    far_.resize(n - kNear);
  }

 private:
  static constexpr size_t kNear = 3;
  size_t size_ = 0;
  LocalPose near_[kNear];
  std::vector<LocalPose> far_;
};

// One collider in the world: its own static or trigger object, or a part of a body's shape.
// What each step looks at comes first.
struct ColliderEntry {
  Collider* collider = nullptr;
  Transform* transform = nullptr;  // the collider's, which it keeps for life
  Transform* parent = nullptr;
  uint64_t attachVersion = 0;
  BodyEntry* body = nullptr;  // the attached body
  bool inBody = false;        // a solid part of the body's shape
  // As built: a change in any of these rebuilds or moves it.
  bool trigger = false;
  int layer = 0;
  float friction = 0, bounciness = 0;
  Collider::ShapeKey key{};
  Vec3 scale{1.0f};
  // The transforms from the collider's up to the root, as the pose and scale were worked out
  // from them: while none moves, neither does the shape.
  PoseChain chain;
  PhysicsWorld* world = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
  int partIndex = -1;
  Vec3 position{0.0f};  // own object: the shape's world pose; part: its pose in the body
  Quat rotation = Identity();
  // Whether a component on its object or its body's hears contacts, as of that object's
  // structure version and the world's attach version when last looked.
  uint64_t heardStructure = ~0ull, heardAttach = 0;
  bool hears = false;
};

struct BodyEntry {
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;  // the Rigidbody's
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::vector<ColliderEntry*> parts;  // in the order of the compound's children
  uint32_t layers = 0;                // bit l: a part lies on layer l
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

// Two colliders touching or overlapping, from the step they met until they part.
struct PhysicsWorld::PairState {
  Collider* a = nullptr;  // the one with the lower id
  Collider* b = nullptr;
  bool trigger = false;
  bool entered = false;
  bool toldA = false, toldB = false;  // each side hears of the exit only after its enter
  uint64_t seenStep = 0;
  bool quiet = false;                  // nobody heard when it was seen: no contacts kept
  std::vector<ContactPoint> contacts;  // as seen from a
};

// Which pairs of Bullet objects are tested at all. As in the engines the game was designed
// on: static and kinematic colliders only meet dynamic bodies, and triggers meet anything
// with a body.
struct PairFilter : btOverlapFilterCallback {
  const PhysicsWorld* world = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  // Parts of two compound bodies, or a part and another shape: layers and ignored pairs.
  // Installed as Bullet's process-wide compound hooks while a world exists.
  static bool ChildShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1);
};

// The collider a Bullet object stands for; a compound body's by the index of its part.
ColliderEntry* EntryOf(const btCollisionObject* object, int childIndex);
// On a layer of `layerMask`, and not a trigger unless triggers count.
bool Accepts(const ColliderEntry& e, int layerMask, bool hitTriggers);
btTransform WorldPose(const ColliderEntry& e);
// The point of the built shape nearest to `point`.
Vec3 NearestPoint(const ColliderEntry& e, const Vec3& point);

}  // namespace engine
