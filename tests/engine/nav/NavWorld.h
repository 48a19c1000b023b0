#pragma once
// A tiny world for navigation tests: a 20 x 20 m floor whose top is at y = 0, and a wall 2 m
// wide, 2 m tall and 8 m deep across the middle (x in [-1, 1], z in [-4, 4]).

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"

namespace navtest {

using namespace engine;

inline NavGeometry FloorAndWall() {
  NavGeometry g;
  g.AddBox(Mat4(1.0f), {0, -0.5f, 0}, {20, 1, 20});
  g.AddBox(Mat4(1.0f), {0, 1, 0}, {2, 2, 8});
  return g;
}

// A fresh, empty folder below the build tree, for the mesh cache.
inline std::string EmptyFolder(const std::string& name) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(LR_BINARY_DIR) / "test_nav" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

struct NavWorld {
  Engine engine;
  NavMesh& nav = engine.System<NavMesh>();

  explicit NavWorld(const NavGeometry& geometry = FloorAndWall()) { nav.Build(geometry); }

  NavMeshAgent& AddAgent(const Vec3& at, const std::string& name = "Zombie") {
    GameObject& o = engine.scene().CreateObject(name);
    o.transform().SetPosition(at);
    return *o.AddComponent<NavMeshAgent>();
  }
  // Runs frames until `done` or `seconds` of game time pass; the seconds it took.
  template <class F>
  float RunUntil(F done, float seconds) {
    float t = 0;
    while (t < seconds && !done()) {
      engine.Frame(1 / 60.f);
      t += 1 / 60.f;
    }
    return t;
  }
  void Run(float seconds) {
    RunUntil([] { return false; }, seconds);
  }
};

}  // namespace navtest
