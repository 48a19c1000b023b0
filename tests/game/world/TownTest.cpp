// The shipped town: it loads quietly, its buildings and trees stand apart, every place a
// player is sent to lies on the navigation mesh within reach of the start, and a new player
// soon meets a zombie.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/Joystick.h"
#include "game/core/GameManager.h"
#include "game/enemies/Spawner.h"
#include "game/enemies/Zombie.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/player/Wall.h"
#include "game/world/ObjectFade.h"
#include "support/Stepping.h"

namespace {

using namespace engine;

// "Town/Buildings/House 3/Walls": where a fault stands.
std::string PathOf(const Transform& t) {
  return t.parent() ? PathOf(*t.parent()) + "/" + t.gameObject().name : t.gameObject().name;
}

class TownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.assetsDirectory = LR_SOURCE_DIR "/assets";
    LoadScene(engine, "scenes/world.json");
    support::StepFrames(engine, 1);
    start = GameManager::instance->player->transform().position();
  }
  Engine engine;
  Vec3 start{0.0f};
};

TEST_F(TownTest, LoadsAndStartsWithoutAWarning) {
  support::StepSeconds(engine, 1);
  for (const std::string& line : engine.log().lines())
    EXPECT_TRUE(line.rfind("[info]", 0) == 0 || line.find("warning") == std::string::npos) << line;
  EXPECT_TRUE(engine.log().lines().empty() || !engine.log().Contains("error"))
      << engine.log().lines().back();
}

TEST_F(TownTest, ItsNavigationMeshShipsWithTheGame) {
  // The build bakes it from the town as the game finds it on its first frame.
  EXPECT_EQ(engine.System<NavMesh>().source(), NavMeshSource::Baked)
      << LR_BINARY_DIR "/nav/world.navmesh does not fit the town: build the navmeshes target";
}

TEST_F(TownTest, ItsGroundIsATerrainWithHillsBeyondTheStreetsAndTreesOnThem) {
  Terrain* ground = Terrain::activeTerrain();
  ASSERT_NE(ground, nullptr);
  EXPECT_TRUE(ground->gameObject().CompareTag("Ground"));
  EXPECT_FLOAT_EQ(ground->SampleHeight(start), 0) << "the town stands on flat ground";
  EXPECT_GT(ground->SampleHeight({-130, 0, 125}), 5) << "hills in the corners";
  EXPECT_FLOAT_EQ(ground->SampleHeight({0, 0, 140}), 0) << "a road out runs along a valley";
  EXPECT_EQ(ground->treeDistance, 0) << "its painted trees were replaced";
  int trees = 0;
  for (Transform* t : ground->transform().parent()->children())
    if (t != &ground->transform()) ++trees;
  EXPECT_EQ(size_t(trees), ground->treeInstances.size());
  EXPECT_GE(trees, 100);
}

TEST_F(TownTest, HasTwentyBuildingsOrMoreOfEveryHeightClassEachWithAFadingRoof) {
  std::set<Wall::WallLevel> levels;
  int buildings = 0;
  for (Wall* wall : engine.scene().FindObjectsOfType<Wall>()) {
    levels.insert(wall->wallLevel);
    ++buildings;
    EXPECT_NE(wall->GetComponent<ObjectFade>(), nullptr) << wall->gameObject().name;
    RaycastHit roof;
    const Vec3 above = wall->transform().position() + Vec3(0, 50, 0);
    ASSERT_TRUE(Physics::Raycast(above, vec3::down, roof, 100, 1 << 0));
    EXPECT_TRUE(roof.collider->gameObject().CompareTag("Ground Building"));
    EXPECT_NE(roof.collider->GetComponent<ObjectFade>(), nullptr);
  }
  EXPECT_GE(buildings, 20);
  EXPECT_EQ(levels.size(), 4u);
}

TEST_F(TownTest, NoTwoSolidObjectsOverlap) {
  std::vector<Collider*> solids;
  for (Collider* c : engine.scene().FindObjectsOfType<Collider>())
    if (c->isActiveAndEnabled() && !c->isTrigger && !c->attachedRigidbody() &&
        !dynamic_cast<TerrainCollider*>(c))
      solids.push_back(c);
  ASSERT_GT(solids.size(), 300u);
  constexpr float kTouch = 0.01f;  // faces that meet are not an overlap
  int overlaps = 0;
  for (size_t i = 0; i < solids.size(); ++i) {
    const Aabb a = solids[i]->bounds();
    for (size_t j = i + 1; j < solids.size(); ++j) {
      const Aabb b = solids[j]->bounds();
      if (glm::all(glm::lessThan(glm::abs(a.center - b.center), a.extents + b.extents - kTouch)) &&
          ++overlaps <= 10)
        ADD_FAILURE() << PathOf(solids[i]->transform()) << " overlaps "
                      << PathOf(solids[j]->transform());
    }
  }
  EXPECT_EQ(overlaps, 0);
}

// The zombies that drop in near the player need room above them, which each building's
// layer-2 block takes away: a 5 m cast up from the drop height finds it in every one.
TEST_F(TownTest, NoZombieDropsInInsideABuilding) {
  constexpr float kDropHeight = 0.8f;  // the drop points ride this far above the player
  int buildings = 0;
  for (Wall* wall : engine.scene().FindObjectsOfType<Wall>()) {
    const Vec3 centre = wall->transform().position();
    RaycastHit hit;
    EXPECT_TRUE(
        Physics::SphereCast(Vec3(centre.x, kDropHeight, centre.z), 0.25f, vec3::up, hit, 5, 1 << 2))
        << PathOf(wall->transform());
    ++buildings;
  }
  EXPECT_GE(buildings, 20);
}

TEST_F(TownTest, EveryShopStationBaseAndSpawnerIsReachableFromTheStart) {
  NavMesh& nav = engine.System<NavMesh>();
  ASSERT_TRUE(nav.EnsureBuilt());
  std::vector<Transform*> places;
  for (const char* anchor : {"Base", "Shop North", "Shop South", "Crafting Station"}) {
    GameObject* o = engine.scene().Find(anchor);
    ASSERT_NE(o, nullptr) << anchor;
    places.push_back(&o->transform());
  }
  for (Spawner* s : engine.scene().FindObjectsOfType<Spawner>()) places.push_back(&s->transform());
  ASSERT_GE(places.size(), 4u + 12);
  for (Transform* place : places) {
    NavPath path = nav.FindPath(start, place->position());
    EXPECT_TRUE(path.complete) << PathOf(*place);
    ASSERT_FALSE(path.corners.empty()) << PathOf(*place);
    EXPECT_LT(glm::distance(path.corners.back(), place->position()), 1.5f) << PathOf(*place);
  }
}

// Meeting one: a zombie within the survivor's vision distance and in sight, for a new player
// who pushes the stick forward from the start.
TEST_F(TownTest, ANewPlayerRunningAheadFromTheStartMeetsAZombieWithinTenSeconds) {
  const PlayerController& controller = *GameManager::instance->player->controller;
  engine.scene().FindObjectOfType<Joystick>()->SetDirection({0, 1});
  const double met = support::StepUntil(
      engine,
      [&] {
        const Vec3 eyes = controller.transform().position() + Vec3(0, 1.6f, 0);
        for (Zombie* z : engine.scene().FindObjectsOfType<Zombie>()) {
          const Vec3 head = z->transform().position() + Vec3(0, 1.6f, 0);
          const float d = glm::distance(eyes, head);
          if (d < controller.visionDistance &&
              !Physics::Raycast(eyes, (head - eyes) / d, d, 1 << 0, false))
            return true;
        }
        return false;
      },
      10);
  EXPECT_LT(met, 10);
}

}  // namespace
