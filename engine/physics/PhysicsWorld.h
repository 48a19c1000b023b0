#pragma once
// The scene's physics: one Bullet world that owns every body and shape; Rigidbody and the
// colliders are handles into it. Each fixed step, after the physics-step calls, it takes up
// what the components and transforms changed, steps the simulation, moves the transforms of
// dynamic bodies and makes the trigger and collision calls.
//
// Who hears what: collision calls pass between a dynamic body and any solid collider;
// trigger calls between a trigger and any collider that is or belongs to a body (kinematic
// ones too); static and kinematic solids never touch each other, nor do two colliders of one
// body. Calls reach every component of the collider's object and of its body's object, with
// enter once, stay each step, and exit when the pair parts or either side is disabled or
// destroyed.
//
// What it keeps for each collider and body is private to engine/physics (PhysicsEntries.h).

#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/Aabb.h"
#include "engine/physics/ContactPoint.h"
#include "engine/physics/RaycastHit.h"

class btCollisionObject;
class btRigidBody;
class btDiscreteDynamicsWorld;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Collider;
class Rigidbody;
struct BodyEntry;
struct ColliderEntry;
struct ContactPoint;
struct Collision;
struct PairFilter;

class PhysicsWorld : public EngineSystem {
 public:
  static constexpr int kOrder = -100;  // before the systems that follow bodies' transforms
  static constexpr int kAllLayers = ~0;
  using PairKey = std::pair<uint64_t, uint64_t>;  // two collider ids, lower first

  PhysicsWorld();
  ~PhysicsWorld() override;

  Vec3 gravity{0.0f, -9.81f, 0.0f};

  // The layer collision matrix: colliders on two ignored layers pass through each other. A
  // scene sets its own pairs in its settings, `"physics": {"ignoreLayerCollisions": [[6, 0]]}`,
  // taken up at its first step (and those of the scene before it undone).
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  // Two given colliders pass through each other, until undone or one is destroyed.
  void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

  // Queries see colliders on the layers in `layerMask`. A ray that starts inside a collider
  // does not hit it, nor one that only grazes it; a ray that starts on a surface (or less
  // than 1 cm inside it) and goes in hits it at distance 0. A sphere cast ignores what it
  // starts overlapping.
  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
               float maxDistance = INFINITY, int layerMask = kAllLayers, bool hitTriggers = true);
  // Every collider on the ray once, nearest first.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                     float maxDistance = INFINITY, int layerMask = kAllLayers,
                                     bool hitTriggers = true);
  // A ball of `radius` swept along the ray; `distance` is how far its centre travelled.
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                  float maxDistance = INFINITY, int layerMask = kAllLayers,
                  bool hitTriggers = true);
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask = kAllLayers,
                                       bool hitTriggers = true);

  // Takes up every transform and field change now, instead of at the next step. Queries
  // otherwise see the world as of the last step, plus colliders and bodies enabled since.
  void SyncTransforms();

  void FixedStep(float dt) override;

  btDiscreteDynamicsWorld& bulletWorld() { return *world_; }
  size_t bodyCount() const { return bodies_.size(); }

 private:
  friend class Collider;
  friend class Rigidbody;
  friend struct PairFilter;  // asks MayTouch from Bullet's callbacks

  struct PairState;
  struct PairHash {
    size_t operator()(const PairKey& k) const { return k.first * 0x9E3779B97F4A7C15ull ^ k.second; }
  };
  enum class Phase { Enter, Stay, Exit };
  // Whether a component on the collider's object or its body's hears contacts.
  bool Hears(Collider& self);
  // The same, remembered while neither the object's components nor the bodies change.
  bool Hears(ColliderEntry& e);

  // Registration, from the components' enable and disable calls.
  void Add(Collider& c);
  void Remove(Collider& c, bool quiet = false);
  void Forget(Collider& c);  // destroyed: drop its ignored pairs
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb, bool quiet = false);

  // What the components ask of their entries.
  Rigidbody* AttachedBody(const Collider& c) const;
  // Both look at the collider's fields and transform as they are now.
  Aabb Bounds(const Collider& c);
  Vec3 ClosestPoint(const Collider& c, const Vec3& point);
  void Refresh(Rigidbody& rb);
  btRigidBody& BulletBody(Rigidbody& rb);
  void Teleport(Rigidbody& rb);
  void Move(Rigidbody& rb, const Vec3* position, const Quat* rotation);

  // The layer matrix and the ignored pairs, for two built colliders.
  bool MayTouch(const ColliderEntry& a, const ColliderEntry& b) const;
  // Whether any layer of the one set may touch any of the other.
  bool MayTouchLayers(uint32_t layersA, uint32_t layersB) const;

  // Taking up changes.
  void TakeUpSceneSettings();
  void SyncPending();
  // Everything SyncTransforms takes up; before a step, the boxes of moved bodies are left to it.
  void TakeUpChanges(bool stepNext);
  void SyncCollider(ColliderEntry& e);
  // Neither moved nor other fields than built: SyncCollider would find nothing to do.
  static bool MayHaveMoved(const ColliderEntry& e, uint64_t since);
  bool FieldsAsBuilt(const ColliderEntry& e) const;
  void SyncOne(ColliderEntry& e);
  void SyncBody(BodyEntry& b);
  void FollowTransform(BodyEntry& b, bool boxNow = true);
  BodyEntry* BodyOf(const Collider& c) const;
  void BuildShape(ColliderEntry& e);
  void Attach(ColliderEntry& e);
  void Detach(ColliderEntry& e);
  void RebuildBody(BodyEntry& b);
  void Readd(btCollisionObject& object);
  void ReaddAll();
  void WakeBodiesNear(const btCollisionObject& object);

  // After the step.
  void WriteTransforms();
  void DispatchContacts();
  void EndPairsOf(Collider& c);
  void SendExit(const PairState& st);
  void Send(Collider& self, Collider& other, Phase phase, bool trigger, const Collision* collision);

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<PairFilter> filter_;

  std::vector<std::unique_ptr<BodyEntry>> bodies_;
  std::vector<std::unique_ptr<ColliderEntry>> colliders_;
  std::vector<ColliderEntry*> pending_;  // enabled since the last sync
  uint64_t attachVersion_ = 1;           // counts bodies coming and going
  uint64_t lastLook_ = 0;                // the transforms' clock as of the last sync
  Vec3 builtGravity_{0.0f};
  bool anyBodyDirty_ = false;
  float lastStep_ = 0.02f;

  std::array<uint32_t, 32> layerMasks_;  // bit b of entry a: layers a and b collide
  uint64_t settingsFor_ = 0;             // the scene whose settings are taken up
  std::vector<std::pair<int, int>> sceneIgnoredLayers_;
  std::set<PairKey> ignoredPairs_;
  std::unordered_map<PairKey, std::unique_ptr<PairState>, PairHash> pairs_;
  uint64_t stepCount_ = 0;
  bool dispatching_ = false;
  std::vector<std::unique_ptr<PairState>> lateExits_;
  std::vector<ContactPoint> contactsForB_;  // lent to the calls of each pair in turn
};

}  // namespace engine
