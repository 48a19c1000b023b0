#pragma once
// A tiny world to drop bodies into, and a component that writes down what happens to it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::testing {

// Writes each trigger and collision call as "<call> <other object>".
struct Recorder : Component {
  std::vector<std::string> calls;
  std::vector<Collision> collisions;  // enter calls, with their contacts

  void OnTriggerEnter(Collider& c) override { calls.push_back("trigger enter " + c.name()); }
  void OnTriggerStay(Collider& c) override { Stay("trigger stay " + c.name()); }
  void OnTriggerExit(Collider& c) override { calls.push_back("trigger exit " + c.name()); }
  void OnCollisionEnter(const Collision& c) override {
    calls.push_back("enter " + c.gameObject.name);
    collisions.push_back(c);
  }
  void OnCollisionStay(const Collision& c) override { Stay("stay " + c.gameObject.name); }
  void OnCollisionExit(const Collision& c) override {
    calls.push_back("exit " + c.gameObject.name);
  }
  // Runs of stays are written once, so that sequences read as enter, stay, exit.
  void Stay(const std::string& call) {
    if (calls.empty() || calls.back() != call) calls.push_back(call);
  }
  int Count(const std::string& call) const {
    return int(std::count(calls.begin(), calls.end(), call));
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  Engine engine;
  Scene& scene() { return engine.scene(); }
  PhysicsWorld& world = engine.System<PhysicsWorld>();

  GameObject& Object(const std::string& name, const Vec3& position, int layer = 0) {
    GameObject& o = scene().CreateObject(name);
    o.transform().SetLocalPosition(position);
    o.layer = layer;
    return o;
  }
  BoxCollider& Box(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1),
                   int layer = 0) {
    auto* box = Object(name, position, layer).AddComponent<BoxCollider>();
    box->size = size;
    return *box;
  }
  SphereCollider& Ball(const std::string& name, const Vec3& position, float radius = 0.5f,
                       int layer = 0) {
    auto* ball = Object(name, position, layer).AddComponent<SphereCollider>();
    ball->radius = radius;
    return *ball;
  }
  // The ground: its top face at y = 0.
  BoxCollider& Floor() { return Box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }
  Rigidbody& Body(Collider& c, float mass = 1) {
    auto* rb = c.gameObject().AddComponent<Rigidbody>();
    rb->mass = mass;
    return *rb;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1 / 60.f);
  }
  void Seconds(float s) { Frames(int(std::lround(s * 60))); }
};

}  // namespace engine::testing
