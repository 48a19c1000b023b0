/*
 * Builds navigation meshes from the colliders of whole scenes instead of hand-made geometry. Most
 * scenes are JSON passed through the loader; the mesh then comes from an explicit BuildFromScene
 * or appears once frames run and an agent needs it. The tests follow it from there: which
 * colliders count, reuse from the cache, settings that fail, a scene reset, and agents walking on
 * the result. Objects have to be in place first, since the mesh reflects what the scene holds when
 * it is built.
 */
#include <gtest/gtest.h>

#include "NavWorld.h"
#include "engine/data/SceneLoader.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

namespace navtest {
namespace {

// The floor and the wall as colliders, with things in the way that must not count.
const char* kTown = R"({
  "settings": {"navigation": {"agentRadius": 0.5}},
  "objects": [
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Wall", "position": [0, 1, 0], "rotation": [0, 90, 0],
     "components": [{"type": "BoxCollider", "size": [8, 2, 2]}]},
    {"name": "Gate", "position": [-6, 1, -6],
     "components": [{"type": "BoxCollider", "size": [3, 2, 3], "isTrigger": true}]},
    {"name": "Crate", "position": [6, 1, -6],
     "components": [{"type": "BoxCollider", "size": [3, 2, 3]}, {"type": "Rigidbody"}]},
    {"name": "Hidden", "active": false, "position": [6, 1, 6],
     "components": [{"type": "BoxCollider", "size": [3, 2, 3]}]},
    {"name": "Balcony", "position": [-6, 3, 6],
     "components": [{"type": "MeshCollider", "vertices": [[-2, 0, -2], [2, 0, -2], [2, 0, 2], [-2, 0, 2]],
                     "indices": [0, 2, 1, 0, 3, 2]}]},
    {"name": "Zombie", "position": [-6, 0, 0],
     "components": [{"type": "NavMeshAgent", "speed": 5}]}
  ]})";

TEST(NavMeshFromScene, BuiltFromTheStaticCollidersWhenTheFirstAgentNeedsIt) {
  Engine engine;
  LoadSceneJson(engine, Json::parse(kTown), "town.json");
  NavMesh& nav = engine.System<NavMesh>();
  EXPECT_FALSE(nav.isBuilt());

  // Loading alone builds nothing; the first frame does, with the scene's radius of 0.5 instead of
  // the default 0.4.
  engine.Frame(1 / 60.f);
  ASSERT_TRUE(nav.isBuilt());
  EXPECT_FLOAT_EQ(nav.settings.agentRadius, 0.5f);
  auto* zombie = engine.scene().Find("Zombie")->GetComponent<NavMeshAgent>();
  EXPECT_TRUE(zombie->isOnNavMesh());

  // The wall stands in the way; triggers, moving bodies and inactive objects do not.
  NavPath around = nav.FindPath({-6, 0, 0}, {6, 0, 0});
  EXPECT_TRUE(around.complete);
  // The wall is 8 m long in x but turned by 90 degrees, so it spans z from -4 to 4 across the
  // straight line. A third corner means the path bends around it.
  EXPECT_GT(around.corners.size(), 2u);
  // The floor under the centres of Gate, Crate and Hidden. Had one of these boxes counted, the
  // floor would be missing for 1.5 m around its centre, and its top at y = 2 would be out of
  // reach.
  for (Vec3 through : {Vec3(-6, 0.1f, -6), Vec3(6, 0.1f, -6), Vec3(6, 0.1f, 6)}) {
    std::optional<Vec3> ground = nav.SamplePosition(through, 0.5f);
    ASSERT_TRUE(ground.has_value()) << through.x << "," << through.z;
    EXPECT_NEAR(ground->y, 0, 0.01f);
  }
  // A walkable mesh up high is part of it, under the object's transform.
  std::optional<Vec3> balcony = nav.SamplePosition({-6, 3.2f, 6}, 0.5f);
  ASSERT_TRUE(balcony.has_value());
  EXPECT_NEAR(balcony->y, 3, 0.01f);

  zombie->SetDestination({6, 0, 0});
  // Six seconds at up to 5 m/s allow 30 m, about twice the way around the wall.
  for (int i = 0; i < 6 * 60; ++i) engine.Frame(1 / 60.f);
  EXPECT_LT(Distance(zombie->transform().position(), {6, 0, 0}), 0.3f);
}

TEST(NavMeshFromScene, ASurfaceBuildsItBeforeTheFirstFrameAndAgainFromTheCache) {
  const std::string save = EmptyFolder("surface");
  Json town = Json::parse(kTown);
  town["objects"].push_back(
      {{"name", "Navigation"}, {"components", {{{"type", "NavMeshSurface"}}}}});
  for (NavMeshSource expected : {NavMeshSource::Built, NavMeshSource::Cache}) {
    Engine engine;
    engine.saveDirectory = save;
    // The folder and the extension are dropped from the scene's name: scenes/town.json gives
    // town.navmesh.
    LoadSceneJson(engine, town, "scenes/town.json");
    engine.Frame(1 / 60.f);
    EXPECT_EQ(engine.System<NavMesh>().source(), expected);
    EXPECT_TRUE(std::filesystem::exists(save + "/navcache/town.navmesh"));
  }
}

TEST(NavMeshFromScene, BrokenSettingsAreReportedAndLeaveAgentsWaiting) {
  Engine engine;
  Json scene = Json::parse(kTown);
  scene["settings"]["navigation"]["cellSize"] = -2;
  LoadSceneJson(engine, scene, "town.json");
  engine.Frame(1 / 60.f);
  engine.Frame(1 / 60.f);
  EXPECT_FALSE(engine.System<NavMesh>().isBuilt());
  EXPECT_TRUE(engine.log().Contains("town.json: /settings/navigation/cellSize"));
  EXPECT_FALSE(engine.scene().Find("Zombie")->GetComponent<NavMeshAgent>()->isOnNavMesh());
  // Asked for directly, the build throws; during the frames above the error only reached the log.
  EXPECT_THROW(engine.System<NavMesh>().BuildFromScene(), LoadError);
}

TEST(NavMeshFromScene, ANewSceneGetsItsOwnMesh) {
  Engine engine;
  NavMesh& nav = engine.System<NavMesh>();
  LoadSceneJson(engine, Json::parse(kTown), "town.json");
  ASSERT_TRUE(nav.BuildFromScene());
  EXPECT_TRUE(nav.SamplePosition({0, 2.1f, 0}, 0.5f).has_value());  // the wall's roof

  engine.ResetScene();
  engine.Frame(1 / 60.f);
  EXPECT_FALSE(nav.isBuilt());
  GameObject& field = engine.scene().CreateObject("Field");
  field.AddComponent<BoxCollider>()->size = {40, 1, 40};
  field.transform().SetPosition({0, -0.5f, 0});
  // No frame or build call comes after the floor is added, so the query has to bring the mesh
  // about. x = z = 15 lies outside the old floor, which ended at 10, and inside the new one, which
  // reaches 20.
  EXPECT_TRUE(nav.SamplePosition({15, 0.2f, 15}, 0.5f).has_value());
  EXPECT_FALSE(nav.SamplePosition({0, 2.1f, 0}, 0.5f).has_value());
}

TEST(NavMeshFromScene, AZombieWithABodyWalksOnTheGround) {
  Engine engine;
  LoadSceneJson(engine, Json::parse(R"({
    "objects": [
      {"name": "Ground", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Wall", "position": [0, 1, 0],
       "components": [{"type": "BoxCollider", "size": [2, 2, 8]}]},
      {"name": "Zombie", "position": [-6, 0, 0],
       "components": [{"type": "Rigidbody", "constraints": "FreezeRotation"},
                      {"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.4},
                      {"type": "NavMeshAgent"}]}]})"),
                "yard.json");
  GameObject& zombie = *engine.scene().Find("Zombie");
  auto* agent = zombie.GetComponent<NavMeshAgent>();
  engine.Frame(1 / 60.f);
  ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
  // Both start on the wrong side of the limits below, so the first frame's height replaces them.
  float lowest = 1, highest = -1;
  for (int i = 0; i < 8 * 60; ++i) {
    // Whatever speed the body gained in the last step is wiped, so the progress has to come from
    // the agent.
    zombie.GetComponent<Rigidbody>()->SetVelocity(Vec3(0.0f));  // as the zombies do
    engine.Frame(1 / 60.f);
    lowest = std::min(lowest, zombie.transform().position().y);
    highest = std::max(highest, zombie.transform().position().y);
  }
  EXPECT_LT(Distance(zombie.transform().position(), {6, 0, 0}), 0.3f);
  EXPECT_GT(lowest, -0.05f);
  EXPECT_LT(highest, 0.05f);
}

}  // namespace
}  // namespace navtest
