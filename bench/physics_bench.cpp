// The physics layer's cost: a step of 1,000 dynamic boxes through PhysicsWorld against the
// same step made straight on Bullet, and queries per second.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 100;

// Boxes in a square grid on the floor, 1.5 apart, dropped from 0.1 above it.
Vec3 GridSpot(int i, int count) {
  int side = int(std::ceil(std::sqrt(float(count))));
  return {(i % side - side / 2) * 1.5f, 0.6f, (i / side - side / 2) * 1.5f};
}

// Both worlds keep every body awake, so that each step costs the same.
void KeepAwake(btDiscreteDynamicsWorld& world) {
  for (int i = 0; i < world.getNumCollisionObjects(); ++i)
    if (btRigidBody* body = btRigidBody::upcast(world.getCollisionObjectArray()[i]))
      if (!body->isStaticObject()) body->forceActivationState(DISABLE_DEACTIVATION);
}

void BM_StepThroughPhysicsWorld(benchmark::State& state) {
  const int count = int(state.range(0));
  Engine engine;
  PhysicsWorld& world = engine.System<PhysicsWorld>();
  GameObject& floor = engine.scene().CreateObject("Floor");
  floor.transform().localPosition = {0, -0.5f, 0};
  floor.AddComponent<BoxCollider>()->size = {200, 1, 200};
  for (int i = 0; i < count; ++i) {
    GameObject& box = engine.scene().CreateObject("Box");
    box.transform().localPosition = GridSpot(i, count);
    box.AddComponent<Rigidbody>();
    box.AddComponent<BoxCollider>();
  }
  for (int i = 0; i < kSettleSteps; ++i) world.FixedStep(kStep);
  KeepAwake(world.bulletWorld());
  for (auto _ : state) world.FixedStep(kStep);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepThroughPhysicsWorld)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_StepStraightOnBullet(benchmark::State& state) {
  const int count = int(state.range(0));
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity(btVector3(0, -9.81f, 0));
  btBoxShape floorShape(btVector3(100, 0.5f, 100));
  btCollisionObject floor;
  floor.setCollisionShape(&floorShape);
  floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  world.addCollisionObject(&floor);
  btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < count; ++i) {
    btVector3 inertia;
    boxShape.calculateLocalInertia(1, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    Vec3 p = GridSpot(i, count);
    bodies.back()->setWorldTransform(
        btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    world.addRigidBody(bodies.back().get());
  }
  for (int i = 0; i < kSettleSteps; ++i) world.stepSimulation(kStep, 0, kStep);
  KeepAwake(world);
  for (auto _ : state) world.stepSimulation(kStep, 0, kStep);
  state.SetItemsProcessed(state.iterations() * count);
  for (auto& b : bodies) world.removeRigidBody(b.get());
  world.removeCollisionObject(&floor);
}
BENCHMARK(BM_StepStraightOnBullet)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A town of 1,000 static boxes of several sizes, half of them on the enemy layer.
struct Town {
  Engine engine;
  Town() {
    RandomSource random(7);
    for (int i = 0; i < 1000; ++i) {
      GameObject& o = engine.scene().CreateObject("Block");
      o.layer = i % 2 ? 6 : 0;
      o.transform().localPosition = {random.Range(-100.0f, 100.0f), random.Range(0.0f, 4.0f),
                                     random.Range(-100.0f, 100.0f)};
      o.AddComponent<BoxCollider>()->size = {random.Range(0.5f, 4.0f), random.Range(0.5f, 4.0f),
                                             random.Range(0.5f, 4.0f)};
    }
    engine.System<PhysicsWorld>().FixedStep(kStep);
  }
};

// Taking up the transforms of a town's static colliders is paid every step.
void BM_StepStaticTown(benchmark::State& state) {
  Town town;
  PhysicsWorld& world = town.engine.System<PhysicsWorld>();
  for (auto _ : state) world.FixedStep(kStep);
}
BENCHMARK(BM_StepStaticTown)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  Town town;
  RandomSource random(11);
  std::vector<std::pair<Vec3, Vec3>> rays;
  for (int i = 0; i < 256; ++i)
    rays.push_back(
        {{random.Range(-100.0f, 100.0f), 1, random.Range(-100.0f, 100.0f)},
         {random.Range(-1.0f, 1.0f), random.Range(-0.2f, 0.2f), random.Range(-1.0f, 1.0f)}});
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    auto& [origin, direction] = rays[i++ % rays.size()];
    RaycastHit hit;
    hits += Physics::Raycast(origin, direction, hit, 30);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_Raycast);

void BM_OverlapSphere(benchmark::State& state) {
  Town town;
  RandomSource random(13);
  std::vector<Vec3> centres;
  for (int i = 0; i < 256; ++i)
    centres.push_back({random.Range(-100.0f, 100.0f), 1, random.Range(-100.0f, 100.0f)});
  size_t i = 0, found = 0;
  for (auto _ : state) {
    found += Physics::OverlapSphere(centres[i++ % centres.size()], 3, 1 << 6).size();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["found each"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_OverlapSphere);

}  // namespace

BENCHMARK_MAIN();
