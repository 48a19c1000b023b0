// A terrain loaded from its height map: the heights it reads, the surface it draws and the
// collider it fills agree, and a height map that cannot be read leaves flat ground and a
// message naming it.

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <fstream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/terrain/Terrain.h"
#include "support/TestFolder.h"

namespace engine {
namespace {

// Loads a terrain 20 wide, 10 high and 40 deep from a small map written by the test. The folder is
// declared before the engine, so it is made first and outlives it.
class TerrainTest : public ::testing::Test {
 protected:
  TerrainTest() : folder("terrain") { engine.assetsDirectory = folder.path.string(); }

  // A grey 8-bit image, its rows from the top.
  void WriteMap(const std::string& name, int w, int h, const std::vector<unsigned char>& grey) {
    std::filesystem::create_directories((folder.path / name).parent_path());
    // The last argument is the row length in bytes, which is w for one channel. A failed ASSERT
    // leaves only this helper, not the test that called it.
    ASSERT_TRUE(stbi_write_png((folder.path / name).string().c_str(), w, h, 1, grey.data(), w));
  }
  // Builds the scene as JSON and loads it the way a game scene is loaded, so the terrain's own
  // loading runs too. The reference belongs to the engine's scene and is good only while its
  // object lives.
  Terrain& Load(const std::string& heightmap, const Vec3& corner = Vec3(0),
                const Json& trees = Json::array()) {
    Json scene = {{"objects",
                   {{{"name", "Ground"},
                     {"position", {corner.x, corner.y, corner.z}},
                     {"components",
                      {{{"type", "Terrain"},
                        {"heightmap", heightmap},
                        {"size", {20, 10, 40}},
                        {"treeInstances", trees}},
                       {{"type", "MeshRenderer"}}}}}}}};
    LoadSceneJson(engine, scene, "scenes/terrain.json");
    return *engine.scene().Find("Ground")->GetComponent<Terrain>();
  }

  support::TestFolder folder;
  Engine engine;
};

// The terrain spans x from -10 to 10 and z from 5 to 45, and its heights start at the corner's y
// of 2. White gives 2 + 10 = 12, and the grey 51 gives 2 + 51 / 255 * 10 = 4.
TEST_F(TerrainTest, HeightsComeFromTheMapWithItsTopRowAtTheFarEdge) {
  // Black near (-Z), white far (+Z), half grey in the middle column of the middle row.
  WriteMap("terrain/map.png", 3, 3, {255, 255, 255, 0, 51, 0, 0, 0, 0});
  Terrain& terrain = Load("terrain/map.png", {-10, 2, 5});
  EXPECT_EQ(Terrain::activeTerrain(), &terrain);
  EXPECT_FLOAT_EQ(terrain.SampleHeight({-10, 0, 5}), 2) << "near corner, black";
  EXPECT_FLOAT_EQ(terrain.SampleHeight({10, 0, 45}), 12) << "far corner, white";
  EXPECT_FLOAT_EQ(terrain.SampleHeight({0, 0, 25}), 4) << "the middle, a fifth of the height";
  EXPECT_FLOAT_EQ(terrain.SampleHeight({-30, 0, 100}), 12) << "clamped to the edge beyond it";

  // Ray onto the collider it filled: the same surface.
  Physics::SyncTransforms();
  for (Vec3 p : {Vec3(-7, 0, 9), Vec3(0, 0, 25), Vec3(3.5f, 0, 31), Vec3(9, 0, 44)}) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(p + Vec3(0, 50, 0), vec3::down, hit, 100));
    EXPECT_NEAR(hit.point.y, terrain.SampleHeight(p), 1e-3f) << p.x << ", " << p.z;
  }
}

// A 3 x 3 map makes 9 vertices and 2 x 2 cells of two triangles each, so 8 * 3 = 24 indices.
TEST_F(TerrainTest, ItDrawsItsSurfaceFacingUpThroughItsMeshFilter) {
  WriteMap("terrain/map.png", 3, 3, {255, 255, 255, 0, 51, 0, 0, 0, 0});
  Terrain& terrain = Load("terrain/map.png");
  const Mesh* surface = terrain.surface();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(terrain.GetComponent<MeshFilter>()->GetMesh(), surface);
  EXPECT_EQ(surface->Validate(), "");
  EXPECT_EQ(surface->vertexCount(), 9u);
  EXPECT_EQ(surface->triangles.size(), 8u * 3);
  for (size_t t = 0; t < surface->triangles.size(); t += 3) {
    const Vec3& a = surface->vertices[surface->triangles[t]];
    const Vec3& b = surface->vertices[surface->triangles[t + 1]];
    const Vec3& c = surface->vertices[surface->triangles[t + 2]];
    // The winding decides which side is seen. For a, b, c in order this cross product points up
    // only if the triangle faces the sky.
    EXPECT_GT(glm::cross(b - a, c - a).y, 0) << "triangle " << t / 3 << " faces up";
  }
  for (const Vec3& n : surface->normals) EXPECT_GT(n.y, 0.5f);
  // The texture repeats every 4 units of ground whatever the height: the far corner at x 20, z 40
  // gets (5, 10).
  for (size_t i = 0; i < surface->vertices.size(); ++i)
    EXPECT_EQ(surface->uv[i], Vec2(surface->vertices[i].x, surface->vertices[i].z) / 4.0f);
}

// Reads a map from the source tree a second time with the image library and compares it with the
// collider's heights, so the loader is checked against an independent reading.
TEST_F(TerrainTest, SixteenBitMapsKeepTheirFinerSteps) {
  engine.assetsDirectory = LR_SOURCE_DIR "/assets";
  Terrain& terrain = Load("terrain/town.png");
  int w = 0, h = 0, channels = 0;
  // This flag is global in the library. It is set here so that row 0 is the top row, whatever was
  // set before.
  stbi_set_flip_vertically_on_load(0);
  stbi_us* pixels = stbi_load_16(LR_SOURCE_DIR "/assets/terrain/town.png", &w, &h, &channels, 1);
  ASSERT_NE(pixels, nullptr);
  ASSERT_EQ(channels, 1);
  const auto& field = *terrain.GetComponent<TerrainCollider>();
  ASSERT_EQ(field.samplesX, w);
  int fine = 0;
  for (int row = 0; row < h; row += 7)
    for (int x = 0; x < w; x += 5) {
      const float expected = pixels[row * w + x] / 65535.0f * 10;
      // The image starts at the top, the far edge, while the heights start at the near edge, so
      // the rows are turned round: with h = 3, image row 0 is height row 2.
      EXPECT_FLOAT_EQ(field.heights[size_t(h - 1 - row) * w + x], expected);
      // An 8-bit value v stretched to 16 bits becomes v * 257, as 51 becomes 13107. A value that
      // 257 doesn't divide therefore needs the finer steps.
      if (pixels[row * w + x] % 257 != 0) ++fine;  // not an 8-bit value stretched
    }
  stbi_image_free(pixels);
  EXPECT_GT(fine, 0) << "the shipped map uses its sixteen bits";
}

// One unreadable map: a name for the test run, the path given to the terrain, and the start of the
// reason expected in brackets in the log.
struct BadMap {
  const char* name;
  const char* heightmap;
  const char* reason;
};

class TerrainBadMapTest : public TerrainTest, public ::testing::WithParamInterface<BadMap> {};

// The text file is written for every case, but only the case that names it gets as far as
// decoding. Flat ground lies at the corner's height of 1, in the height lookup and in the collider
// alike.
TEST_P(TerrainBadMapTest, AMapThatCannotBeReadLeavesFlatGroundAndSaysWhich) {
  std::filesystem::create_directories(folder.path / "terrain");
  std::ofstream(folder.path / "terrain/notes.png") << "not a picture";
  Terrain& terrain = Load(GetParam().heightmap, {0, 1, 0});
  EXPECT_TRUE(engine.log().Contains("Terrain 'Ground': height map '" +
                                    std::string(GetParam().heightmap) + "' cannot be read (" +
                                    GetParam().reason))
      << engine.log().lines().back();
  EXPECT_FLOAT_EQ(terrain.SampleHeight({5, 0, 5}), 1);
  Physics::SyncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({5, 10, 30}, vec3::down, hit, 20)) << "still ground to stand on";
  EXPECT_NEAR(hit.point.y, 1, 1e-3f);
}

// The last argument names each run after its case. Test names must be unique and made of letters
// and digits, which is why the cases carry a name besides the path.
INSTANTIATE_TEST_SUITE_P(
    Maps, TerrainBadMapTest,
    ::testing::Values(BadMap{"Missing", "terrain/none.png", "can't fopen"},
                      BadMap{"NotAnImage", "terrain/notes.png", "unknown image type"},
                      BadMap{"OutsideTheAssets", "../terrain/map.png", "outside the assets"},
                      BadMap{"Unnamed", "", "none named"}),
    [](const auto& test) { return std::string(test.param.name); });

// Tree positions are fractions of the terrain's size, so 0.5 is inside and 1.2 is past the edge.
// Trees are numbered from 0, which makes the second one tree 1.
TEST_F(TerrainTest, APaintedTreeOutsideTheTerrainIsNamed) {
  WriteMap("terrain/map.png", 2, 2, {0, 0, 0, 0});
  Load("terrain/map.png", Vec3(0),
       Json::array({{{"position", {0.5, 0, 0.5}}}, {{"position", {1.2, 0, 0.5}}}}));
  EXPECT_TRUE(engine.log().Contains("Terrain 'Ground': tree 1 lies outside the terrain"));
  EXPECT_FALSE(engine.log().Contains("tree 0"));
}

}  // namespace
}  // namespace engine
