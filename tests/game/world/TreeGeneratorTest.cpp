// Trees grown where they are painted on the terrain: one clone of a tree template at each
// painted place, scaled and turned at random within bounds, and the painted ones hidden.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/terrain/Terrain.h"
#include "game/world/TreeGenerator.h"
#include "support/Stepping.h"

namespace {

using namespace engine;

// Each test calls Load, which builds a new engine around a small forest scene, runs one frame and
// leaves forest and terrain pointing into that scene. Trees then collects what was grown, and the
// tests check its placement, its bounds, the createOnStart switch and its repeatability by seed.
// The engine owns the scene, so a further Load leaves Transform pointers from the earlier one
// dangling.
class TreeGeneratorTest : public ::testing::Test {
 protected:
  // Painted trees at the corner, the middle and near the far edge of a terrain 300 x 24 x 300
  // whose corner is at (-150, 1, -150).
  void Load(bool createOnStart, int seed = 0) {
    engine = std::make_unique<Engine>();
    engine->assetsDirectory = LR_SOURCE_DIR "/assets";
    Json world = Json::parse(R"({"objects": [
      {"name": "Forest", "components": [{"type": "TreeGenerator",
         "trees": [{"template": "tree_round"}, {"template": "tree_pine"}],
         "minSize": 0.8, "maxSize": 1.3}],
       "children": [{"name": "Ground", "position": [-150, 1, -150], "components": [
         {"type": "Terrain", "heightmap": "terrain/town.png", "size": [300, 24, 300],
          "treeInstances": [{"position": [0, 0, 0]}, {"position": [0.5, 0, 0.5]},
                            {"position": [0.9, 0.25, 0.1]}]}]}]}]})");
    // Both settings are patched in by index, so the generator must stay the first component of the
    // first object.
    world["objects"][0]["components"][0]["createOnStart"] = createOnStart;
    world["objects"][0]["components"][0]["seed"] = seed;
    LoadSceneJson(*engine, world, "forest.json");
    support::StepFrames(*engine, 1);
    forest = &engine->scene().Find("Forest")->transform();
    terrain = engine->scene().Find("Forest/Ground")->GetComponent<Terrain>();
  }
  std::vector<Transform*> Trees() {
    std::vector<Transform*> out;
    // Grown trees become siblings of the terrain object, which is therefore left out by name.
    for (Transform* child : forest->children())
      if (child->gameObject().name != "Ground") out.push_back(child);
    return out;
  }

  std::unique_ptr<Engine> engine;
  Transform* forest = nullptr;
  Terrain* terrain = nullptr;
};

TEST_F(TreeGeneratorTest, ATreeStandsAtEachPaintedPlaceScaledAndTurnedWithinBounds) {
  Load(true);
  std::vector<Transform*> trees = Trees();
  // Stops the test on a wrong count, since the loop indexes three expected places.
  ASSERT_EQ(trees.size(), 3u);
  // Painted positions are fractions of the terrain's size, added to its corner: the third gives
  // 0.9 * 300 - 150 = 120, 0.25 * 24 + 1 = 7 and 0.1 * 300 - 150 = -120.
  const Vec3 expected[] = {{-150, 1, -150}, {0, 1, 0}, {120, 7, -120}};
  for (size_t i = 0; i < trees.size(); ++i) {
    const Transform& t = *trees[i];
    EXPECT_TRUE(t.gameObject().name == "Round Tree" || t.gameObject().name == "Pine");
    EXPECT_NEAR(glm::distance(t.position(), expected[i]), 0, 1e-3f) << i;
    EXPECT_EQ(t.localScale().x, t.localScale().y) << "uniform";
    EXPECT_EQ(t.localScale().x, t.localScale().z) << "uniform";
    EXPECT_GE(t.localScale().x, 0.8f);
    EXPECT_LE(t.localScale().x, 1.3f);
    EXPECT_NEAR(glm::dot(t.up(), vec3::up), 1, 1e-4f) << "turned about the up axis only";
  }
  EXPECT_EQ(terrain->treeDistance, 0) << "the painted trees are hidden";
}

TEST_F(TreeGeneratorTest, WithoutCreateOnStartThePaintedTreesStay) {
  Load(false);
  EXPECT_TRUE(Trees().empty());
  EXPECT_GT(terrain->treeDistance, 0);
}

TEST_F(TreeGeneratorTest, ASeedGrowsTheSameForestEachGame) {
  auto forestOf = [&](int seed) {
    Load(true, seed);
    std::vector<std::pair<std::string, Vec3>> out;
    // Names and values are copied out because the next Load destroys these trees. With a uniform
    // scale and a level forward, y of the sum is the scale, while x and z add the heading.
    for (Transform* t : Trees())
      out.emplace_back(t->gameObject().name, t->localScale() + t->forward());
    return out;
  };
  const auto first = forestOf(18);
  EXPECT_EQ(forestOf(18), first);
  EXPECT_NE(forestOf(19), first);
}

}  // namespace
