// Queries: rays, sphere casts and overlaps against the colliders as of the last sync.

#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/PhysicsEntries.h"

namespace engine {

namespace {

constexpr float kFarthest = 100000.0f;  // longer rays are cut here
// Rays start this far behind their origin, so that one from a point on a surface (feet on
// the ground, where resting bodies touch) or just below it still strikes it, at distance 0.
// (Bullet's default ray test also misses boxes from within about 1 cm: we use its GJK one.)
constexpr float kSkin = 0.01f;
constexpr float kGrazing = 1e-4f;  // cosine below which a ray only brushes a surface

}  // namespace

bool Accepts(const ColliderEntry& e, int layerMask, bool hitTriggers) {
  return ((uint32_t(layerMask) >> e.layer) & 1u) && (hitTriggers || !e.trigger);
}

btTransform WorldPose(const ColliderEntry& e) {
  if (e.object) return e.object->getWorldTransform();
  // A part sits at its pose in the body, whether or not the body's shape is rebuilt yet. Most
  // parts are not turned in their body: the same pose without a product of two bases.
  const btTransform& body = e.body->body->getWorldTransform();
  if (e.rotation == Identity()) return btTransform(body.getBasis(), body * Bt(e.position));
  return body * Pose(e.position, e.rotation);
}

Vec3 NearestPoint(const ColliderEntry& e, const Vec3& point) {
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
  int layerMask;
  bool hitTriggers;
  bool Wants(btBroadphaseProxy* proxy) const {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    // A body's parts are judged one by one, once one of them lies on a layer looked for.
    if (o->getUserIndex() == kBodyTag)
      return (static_cast<const BodyEntry*>(o->getUserPointer())->layers & uint32_t(layerMask)) !=
             0;
    ColliderEntry* e = FromObject(o);
    return e && Accepts(*e, layerMask, hitTriggers);
  }
  ColliderEntry* Judge(const btCollisionObject* o,
                       const btCollisionWorld::LocalShapeInfo* info) const {
    ColliderEntry* e = EntryOf(o, info ? info->m_triangleIndex : -1);
    return e && Accepts(*e, layerMask, hitTriggers) ? e : nullptr;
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
    if (Distance(NearestPoint(*e, origin), origin) < radius) return m_closestHitFraction;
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

// Where a ray cast from kSkin behind `origin` struck, at `fraction` of its way.
RaycastHit RayHit(const Vec3& origin, const Vec3& unit, float length, btScalar fraction,
                  const btVector3& normal, const ColliderEntry& e) {
  RaycastHit hit;
  hit.distance = std::max(0.0f, fraction * (length + kSkin) - kSkin);
  hit.point = origin + unit * hit.distance;
  hit.normal = Normalize(ToVec(normal));
  hit.collider = e.collider;
  return hit;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask, bool hitTriggers) {
  Vec3 unit;
  float length;
  if (!Span(direction, maxDistance, unit, length)) return false;
  SyncPending();
  ClosestRay ray({layerMask, hitTriggers}, unit);
  world_->rayTest(Bt(origin - unit * kSkin), Bt(origin + unit * length), ray);
  if (!ray.best) return false;
  hit = RayHit(origin, unit, length, ray.m_closestHitFraction, ray.normal, *ray.best);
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
  AllRay ray({layerMask, hitTriggers}, unit);
  world_->rayTest(Bt(origin - unit * kSkin), Bt(origin + unit * length), ray);
  for (auto& f : ray.found)
    hits.push_back(RayHit(origin, unit, length, f.fraction, f.normal, *f.entry));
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
  ClosestSweep sweep({layerMask, hitTriggers}, origin, radius);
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
    if (Accepts(e, layerMask, hitTriggers) && Distance(NearestPoint(e, center), center) <= radius)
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

}  // namespace engine
