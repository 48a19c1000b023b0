// The physics layer's cost: a step of 1,000 dynamic boxes through PhysicsWorld against the
// same step made straight on Bullet; 1,000 zombie bodies put in place by the navigation layer
// before every step, the same two ways; and queries per second.

#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

// The step length on both sides of every comparison. The Bullet side passes it as
// stepSimulation(kStep, 0, kStep): with zero substeps allowed, Bullet advances by exactly the time
// given, in one step, instead of saving up time for fixed substeps.
constexpr float kStep = 0.02f;
// 100 steps of 0.02 s are 2 s of simulated time. A box dropped 0.1 lands after about 0.14 s, some
// 8 steps, so the timed steps see resting contacts and not the fall.
constexpr int kSettleSteps = 100;

// Boxes in a square grid on the floor, 1.5 apart, dropped from 0.1 above it.
Vec3 GridSpot(int i, int count) {
  // Rounding up leaves room for counts that are not squares: 1,000 gives a side of 32, whose last
  // row holds only 8 boxes. Index 33 is column 1, row 1, so x and z are both (1 - 16) * 1.5 =
  // -22.5.
  int side = int(std::ceil(std::sqrt(float(count))));
  return {(i % side - side / 2) * 1.5f, 0.6f, (i / side - side / 2) * 1.5f};
}

// Both worlds keep every body awake, so that each step costs the same.
void KeepAwake(btDiscreteDynamicsWorld& world) {
  // upcast gives null for a collision object that is not a rigid body, such as BareBullet's floor.
  // forceActivationState also wakes a body that fell asleep while settling, so this can run after
  // the settling steps.
  for (int i = 0; i < world.getNumCollisionObjects(); ++i)
    if (btRigidBody* body = btRigidBody::upcast(world.getCollisionObjectArray()[i]))
      if (!body->isStaticObject()) body->forceActivationState(DISABLE_DEACTIVATION);
}

// Scene setup and settling come before the loop over state, where the timer starts, so they are
// not in the result. The scene has to match BM_StepStraightOnBullet in floor, grid, step and
// number of settling steps, or the two times stop being comparable.
void BM_StepThroughPhysicsWorld(benchmark::State& state) {
  const int count = int(state.range(0));
  Engine engine;
  PhysicsWorld& world = engine.System<PhysicsWorld>();
  GameObject& floor = engine.scene().CreateObject("Floor");
  floor.transform().SetLocalPosition({0, -0.5f, 0});
  floor.AddComponent<BoxCollider>()->size = {200, 1, 200};
  for (int i = 0; i < count; ++i) {
    GameObject& box = engine.scene().CreateObject("Box");
    box.transform().SetLocalPosition(GridSpot(i, count));
    box.AddComponent<Rigidbody>();
    box.AddComponent<BoxCollider>();
  }
  for (int i = 0; i < kSettleSteps; ++i) world.FixedStep(kStep);
  KeepAwake(world.bulletWorld());
  for (auto _ : state) world.FixedStep(kStep);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepThroughPhysicsWorld)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A world made straight on Bullet, with a floor whose top is at y = 0, and the bodies put in it.
struct BareBullet {
  // Member order matters: the dispatcher points at the configuration, and the world at all four
  // parts above it, so they are built before it and destroyed after it.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btBoxShape floorShape;
  btCollisionObject floor;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  explicit BareBullet(float floorHalfSize)
      : floorShape(btVector3(floorHalfSize, 0.5f, floorHalfSize)) {
    world.setGravity(btVector3(0, -9.81f, 0));
    floor.setCollisionShape(&floorShape);
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addCollisionObject(&floor);
  }
  // The bodies and the floor are declared after the world, so they are destroyed before it. They
  // are taken out here because the world holds plain pointers, which its own destructor would
  // otherwise follow into freed objects.
  ~BareBullet() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeCollisionObject(&floor);
  }
  btRigidBody& Add(const btRigidBody::btRigidBodyConstructionInfo& info) {
    // The world keeps the body's address, so each body has its own allocation: growth of the
    // vector moves the pointers, not the bodies.
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
    return *bodies.back();
  }
};

void BM_StepStraightOnBullet(benchmark::State& state) {
  const int count = int(state.range(0));
  BareBullet bare(100);
  btDiscreteDynamicsWorld& world = bare.world;
  btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
  for (int i = 0; i < count; ++i) {
    btVector3 inertia;
    // Bullet does not work out inertia from the mass by itself. For a unit box of mass 1 this
    // gives 1/6 about each axis; left at zero, the boxes could not be turned by contacts.
    boxShape.calculateLocalInertia(1, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
    Vec3 p = GridSpot(i, count);
    // With no motion state (the nullptr above), the body takes its starting pose from this field.
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    bare.Add(info);
  }
  for (int i = 0; i < kSettleSteps; ++i) world.stepSimulation(kStep, 0, kStep);
  KeepAwake(world);
  for (auto _ : state) world.stepSimulation(kStep, 0, kStep);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepStraightOnBullet)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Zombie bodies as the game makes them: a dynamic body that collisions do not turn, its capsule
// hitbox a child 0.9 above its feet. They stand in a crowd 0.75 apart, near enough for neighbours
// to be tested against each other, and before every step the navigation layer puts each where its
// agent walks (3.5 m/s to and fro along X) while its behaviour turns it a little.
constexpr float kRun = 3.5f;
constexpr float kHalfHeight = 0.9f;
constexpr float kRadius = 0.35f;

// The pose depends only on the index and the step, so both benchmarks replay the same walk and
// physics cannot make the crowd drift. A step covers 0.02 * 3.5 = 0.07 m; x rises to 20 and falls
// back. At step 300, s is 21 and x is 19. The shift is the same for the whole crowd, which keeps
// its spacing.
Vec3 Walked(int i, int count, int step) {
  const int side = int(std::ceil(std::sqrt(float(count))));
  const float s = std::fmod(step * kStep * kRun, 40.0f);
  const float x = s < 20 ? s : 40 - s;
  return {(i % side - side / 2) * 0.75f + x, 0, (i / side - side / 2) * 0.75f};
}

// The 37 per index makes neighbours face different ways, and the 2 per step keeps them turning:
// body 3 at step 10 has a yaw of 111 + 20 = 131 degrees.
Quat Turned(int i, int step) {
  return Euler(0, float(i * 37 + step * 2), 0);
}

void BM_StepBodiesMovedByTheirAgents(benchmark::State& state) {
  const int count = int(state.range(0));
  Engine engine;
  PhysicsWorld& world = engine.System<PhysicsWorld>();
  GameObject& floor = engine.scene().CreateObject("Floor");
  floor.transform().SetLocalPosition({0, -0.5f, 0});
  floor.AddComponent<BoxCollider>()->size = {2000, 1, 2000};
  std::vector<Transform*> zombies;
  for (int i = 0; i < count; ++i) {
    GameObject& zombie = engine.scene().CreateObject("Zombie");
    zombie.transform().SetPositionAndRotation(Walked(i, count, 0), Turned(i, 0));
    auto* body = zombie.AddComponent<Rigidbody>();
    body->mass = 60;
    body->constraints = RigidbodyConstraints::FreezeRotation;
    GameObject& hitbox = engine.scene().CreateObject("Hitbox", &zombie.transform());
    hitbox.layer = 6;
    auto* capsule = hitbox.AddComponent<CapsuleCollider>();
    capsule->center = {0, kHalfHeight, 0};
    capsule->radius = kRadius;
    capsule->height = 2 * kHalfHeight;
    zombies.push_back(&zombie.transform());
  }
  int step = 0;
  // The poses are written before the step, so the step has moved transforms to take up for every
  // zombie. Both the writes and the step are timed, as in the Bullet version.
  auto walk = [&] {
    ++step;
    for (int i = 0; i < count; ++i)
      zombies[i]->SetPositionAndRotation(Walked(i, count, step), Turned(i, step));
    world.FixedStep(kStep);
  };
  for (int i = 0; i < kSettleSteps; ++i) walk();
  for (auto _ : state) walk();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepBodiesMovedByTheirAgents)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SameMovesStraightOnBullet(benchmark::State& state) {
  const int count = int(state.range(0));
  BareBullet bare(1000);
  // Bullet's capsule height runs between the centres of the two caps: 2 * (0.9 - 0.35) = 1.1, and
  // two radii of 0.35 bring the whole to 1.8, the height given to the CapsuleCollider.
  btCapsuleShape capsule(kRadius, 2 * (kHalfHeight - kRadius));
  btCompoundShape zombieShape(true, 1);
  // A Bullet capsule is centred on its origin. Lifting it by 0.9 inside a compound puts the body's
  // origin at the feet, as with the hitbox child.
  zombieShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, kHalfHeight, 0)),
                            &capsule);
  btVector3 inertia;
  zombieShape.calculateLocalInertia(60, inertia);
  auto pose = [](const Vec3& p, const Quat& r) {
    return btTransform(btQuaternion(r.x, r.y, r.z, r.w), btVector3(p.x, p.y, p.z));
  };
  for (int i = 0; i < count; ++i) {
    btRigidBody::btRigidBodyConstructionInfo info(60, nullptr, &zombieShape, inertia);
    info.m_startWorldTransform = pose(Walked(i, count, 0), Turned(i, 0));
    btRigidBody& body = bare.Add(info);
    // Stands in for FreezeRotation: contacts can push the body but not spin it.
    body.setAngularFactor(0);
    body.setActivationState(DISABLE_DEACTIVATION);
  }
  int step = 0;
  auto walk = [&] {
    ++step;
    for (int i = 0; i < count; ++i) {
      const btTransform to = pose(Walked(i, count, step), Turned(i, step));
      bare.bodies[i]->setWorldTransform(to);
      // Bullet keeps a separate interpolation transform that setWorldTransform leaves alone, so
      // both are set to agree after the jump.
      bare.bodies[i]->setInterpolationWorldTransform(to);
    }
    bare.world.stepSimulation(kStep, 0, kStep);
  };
  for (int i = 0; i < kSettleSteps; ++i) walk();
  for (auto _ : state) walk();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SameMovesStraightOnBullet)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A town of 1,000 static boxes of several sizes, half of them on the enemy layer.
struct Town {
  Engine engine;
  Town() {
    // The fixed seed gives every benchmark that builds a Town the same boxes. Values inside braces
    // are evaluated left to right, so the order of the draws is fixed too.
    RandomSource random(7);
    for (int i = 0; i < 1000; ++i) {
      GameObject& o = engine.scene().CreateObject("Block");
      o.layer = i % 2 ? 6 : 0;
      o.transform().SetLocalPosition(
          {random.Range(-100.0f, 100.0f), random.Range(0.0f, 4.0f), random.Range(-100.0f, 100.0f)});
      o.AddComponent<BoxCollider>()->size = {random.Range(0.5f, 4.0f), random.Range(0.5f, 4.0f),
                                             random.Range(0.5f, 4.0f)};
    }
    // One step before any query, so that the world has taken up the boxes' transforms.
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
  // Not named again, but it must outlive the loop: the static Physics calls are given no world,
  // and the boxes they search live in this engine.
  Town town;
  RandomSource random(11);
  std::vector<std::pair<Vec3, Vec3>> rays;
  for (int i = 0; i < 256; ++i)
    rays.push_back(
        {{random.Range(-100.0f, 100.0f), 1, random.Range(-100.0f, 100.0f)},
         {random.Range(-1.0f, 1.0f), random.Range(-0.2f, 0.2f), random.Range(-1.0f, 1.0f)}});
  // The 256 rays are drawn beforehand and reused in a ring, which keeps random number generation
  // out of the timing. The hit count shows whether the rays meet anything.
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
    // The mask has only bit 6 set, which selects the odd-numbered boxes, 500 of the 1,000.
    found += Physics::OverlapSphere(centres[i++ % centres.size()], 3, 1 << 6).size();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["found each"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_OverlapSphere);

}  // namespace

BENCHMARK_MAIN();
