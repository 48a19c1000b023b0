// Navigation over a height field: the mesh lies on the collider's surface, and an agent sent
// across a hill walks up and over it on that surface.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/TerrainCollider.h"

namespace engine {
namespace {

// A 40 x 40 m field with a hill 3 m high in its middle, a sample every metre, its corner at
// (-20, 0, -20).
constexpr float kCell = 1;

TerrainCollider& HillField(Engine& engine) {
  GameObject& o = engine.scene().CreateObject("Ground");
  o.transform().SetPosition({-20, 0, -20});
  auto* field = o.AddComponent<TerrainCollider>();
  std::vector<float> h;
  for (int z = 0; z <= 40; ++z)
    for (int x = 0; x <= 40; ++x) {
      const float dx = x - 20.0f, dz = z - 20.0f;
      h.push_back(3 * std::exp(-(dx * dx + dz * dz) / 50));
    }
  field->SetHeights(41, 41, {40, 40}, std::move(h));
  return *field;
}

float Surface(const TerrainCollider& field, const Vec3& p) {
  return field.HeightAt(p.x + 20, p.z + 20);
}

TEST(NavTerrain, TheMeshLiesOnTheHeightFieldWithinACell) {
  Engine engine;
  TerrainCollider& field = HillField(engine);
  NavMesh& nav = engine.System<NavMesh>();
  ASSERT_TRUE(nav.Build(NavGeometry::FromScene(engine.scene())));
  float worst = 0;
  for (float x = -16; x <= 16; x += 2.3f)
    for (float z = -16; z <= 16; z += 2.9f) {
      const Vec3 on(x, Surface(field, {x, 0, z}), z);
      std::optional<Vec3> found = nav.SamplePosition(on, 1);
      ASSERT_TRUE(found) << x << ", " << z;
      EXPECT_LT(glm::length(Vec2(found->x - x, found->z - z)), kCell) << x << ", " << z;
      worst = std::max(worst, std::abs(found->y - Surface(field, *found)));
    }
  // The mesh follows the ground to within the height a slope gains over a cell's width.
  EXPECT_LT(worst, 0.5f * kCell) << "worst height difference " << worst;
}

TEST(NavTerrain, AnAgentSentAcrossTheHillWalksOverItOnTheSurface) {
  Engine engine;
  TerrainCollider& field = HillField(engine);
  NavMesh& nav = engine.System<NavMesh>();
  ASSERT_TRUE(nav.Build(NavGeometry::FromScene(engine.scene())));
  const Vec3 from(-12, Surface(field, {-12, 0, 0}), 0), to(12, Surface(field, {12, 0, 0}), 0);
  NavPath path = nav.FindPath(from, to);
  ASSERT_TRUE(path.complete);
  for (const Vec3& corner : path.corners)
    EXPECT_LT(std::abs(corner.z), 3) << "straight over the top, not around";

  GameObject& body = engine.scene().CreateObject("Zombie");
  body.transform().SetPosition(from);
  NavMeshAgent& zombie = *body.AddComponent<NavMeshAgent>();
  zombie.SetDestination(to);
  float highest = 0, worst = 0;
  for (int frame = 0; frame < 20 * 60 && glm::distance(body.transform().position(), to) >= 0.5f;
       ++frame) {
    engine.Frame(1 / 60.f);
    const Vec3 at = body.transform().position();
    highest = std::max(highest, at.y);
    worst = std::max(worst, std::abs(at.y - Surface(field, at)));
  }
  EXPECT_LT(glm::distance(zombie.transform().position(), to), 0.5f) << "it arrived";
  EXPECT_GT(highest, 2.5f) << "over the top of the 3 m hill";
  EXPECT_LT(worst, 0.3f) << "feet on the ground all the way: " << worst;
}

}  // namespace
}  // namespace engine
