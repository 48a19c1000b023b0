/*
 * Checks the navigation mesh without agents: its queries for paths, nearest points and rays, where
 * a build gets its mesh from, and how its settings are read. A build can take a mesh shipped with
 * the game, one cached by an earlier run, or make a new one, and source() tells which. Those tests
 * create a new Engine for each start over the same folders, so only files carry over from one
 * start to the next. They then compare the source, the log and the files left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "NavWorld.h"
#include "engine/data/Reflection.h"

namespace navtest {
namespace {

// Adds up the legs between neighbouring corners. Starting at 1 makes a path with no corners or a
// single one 0 long; corners (0, 0, 0), (3, 0, 4), (3, 0, 10) give 5 + 6 = 11.
float Length(const NavPath& path) {
  float total = 0;
  for (size_t i = 1; i < path.corners.size(); ++i)
    total += Distance(path.corners[i - 1], path.corners[i]);
  return total;
}

TEST(NavMesh, PathGoesAroundTheWall) {
  NavWorld world;
  ASSERT_TRUE(world.nav.isBuilt());

  NavPath path = world.nav.FindPath({-6, 0, 0}, {6, 0, 0});

  ASSERT_TRUE(path.complete);
  // Start, at least one turn and end: a path straight through the wall would have just two
  // corners.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().x, -6, 0.01f);
  EXPECT_NEAR(path.corners.back().x, 6, 0.01f);
  // Around an end of the wall, kept an agent's radius away from it.
  for (const Vec3& c : path.corners) {
    if (std::abs(c.x) < 1.3f) {
      EXPECT_GT(std::abs(c.z), 4.3f);
    }
  }
  // Straight through would be 12 m. Bending once at (0, 4.4) takes 2 * sqrt(36 + 19.36), about
  // 14.9 m, so the bounds admit a tight detour and no long one.
  EXPECT_GT(Length(path), 13.0f);
  EXPECT_LT(Length(path), 16.0f);
}

TEST(NavMesh, PathToAnUnreachableRoofEndsNearest) {
  NavWorld world;
  // The wall's roof is walkable but nothing climbs 2 m.
  NavPath path = world.nav.FindPath({-6, 0, 0}, {0, 2, 0});
  // An unreachable goal still gives corners, leading as near as possible. Callers must look at
  // complete to know whether the path arrives.
  ASSERT_FALSE(path.corners.empty());
  EXPECT_FALSE(path.complete);
  // The path ends at floor height, not at the roof's 2 m.
  EXPECT_NEAR(path.corners.back().y, 0, 0.2f);
}

TEST(NavMesh, SamplePositionFindsTheNearestSurface) {
  NavWorld world;
  struct Case {
    Vec3 point;
    // The reach of the search: from (3, 3, 3) a reach of 2 misses the floor 3 m below, while from
    // (3, 1, 3) it finds it 1 m below.
    float maxDistance;
    bool found;
    // Defaulted so that the cases that find nothing can leave it out; it is not read for them.
    float y = 0;
  } cases[] = {
      {{3, 1, 3}, 2, true, 0},      // above the floor
      {{0, 2.5f, 0}, 1, true, 2},   // above the wall's roof
      {{0, 0.1f, 0}, 0.5f, false},  // inside the wall: not walkable
      {{50, 0, 50}, 5, false},      // far off the floor
      {{3, 3, 3}, 2, false},        // too high above it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "point " << c.point.x << "," << c.point.y << "," << c.point.z);
    std::optional<Vec3> p = world.nav.SamplePosition(c.point, c.maxDistance);
    // Has to be fatal: the height check below dereferences p, which is empty if nothing was found.
    ASSERT_EQ(p.has_value(), c.found);
    if (c.found) {
      EXPECT_NEAR(p->y, c.y, 0.15f);
    }
  }
}

TEST(NavMesh, RaycastStopsAtTheWall) {
  NavWorld world;
  NavHit hit;
  ASSERT_TRUE(world.nav.Raycast({-6, 0, 0}, {6, 0, 0}, hit));
  // The ray ends where the walkable ground does, short of the wall itself, since the mesh keeps an
  // agent's radius away from walls.
  EXPECT_NEAR(hit.position.x, -1.4f, 0.25f);
  // The normal points back toward where the ray came from, along -X.
  EXPECT_LT(hit.normal.x, -0.9f);

  // At z 6 the ray passes the end of the wall, and false means that nothing was hit.
  EXPECT_FALSE(world.nav.Raycast({-6, 0, 6}, {6, 0, 6}, hit));
}

TEST(NavMesh, NothingWalkableBuildsNothing) {
  Engine engine;
  NavMesh& nav = engine.System<NavMesh>();
  EXPECT_FALSE(nav.Build(NavGeometry{}));
  EXPECT_FALSE(nav.isBuilt());
  EXPECT_TRUE(engine.log().Contains("Navigation mesh not built"));
  // Queries stay callable after a failed build and answer with nothing found.
  EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 10).has_value());
  EXPECT_TRUE(nav.FindPath({0, 0, 0}, {1, 0, 0}).corners.empty());
}

// ---- The cache ----

TEST(NavMeshCache, AnUnchangedSceneLoadsFromTheCacheAndAChangedOneRebuilds) {
  // Made once, outside the loop, because each step depends on the file that the steps before it
  // left here.
  const std::string folder = EmptyFolder("reuse");
  NavGeometry changed = FloorAndWall();
  changed.AddBox(Mat4(1.0f), {5, 0.5f, 5}, {1, 1, 1});
  // All steps use the name town, so the third finds a file made from other geometry and must not
  // use it. The fourth shows that the rebuilt mesh has taken that file's place.
  struct Step {
    const NavGeometry geometry;
    NavMeshSource expected;
  } steps[] = {{FloorAndWall(), NavMeshSource::Built},
               {FloorAndWall(), NavMeshSource::Cache},
               {changed, NavMeshSource::Built},
               {changed, NavMeshSource::Cache}};
  int i = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(i++);
    Engine engine;  // a new start of the game each time
    NavMesh& nav = engine.System<NavMesh>();
    nav.cacheDirectory = folder;
    ASSERT_TRUE(nav.Build(step.geometry, "town"));
    EXPECT_EQ(nav.source(), step.expected);
    EXPECT_TRUE(nav.FindPath({-6, 0, 0}, {6, 0, 0}).complete);
  }
}

TEST(NavMeshCache, OtherSettingsRebuild) {
  const std::string folder = EmptyFolder("settings");
  for (float radius : {0.4f, 0.6f}) {
    Engine engine;
    NavMesh& nav = engine.System<NavMesh>();
    nav.cacheDirectory = folder;
    nav.settings.agentRadius = radius;
    // Both passes use the same folder and the default name. The second therefore meets the mesh
    // made for radius 0.4 and must turn it down, although the geometry is the same.
    ASSERT_TRUE(nav.Build(FloorAndWall()));
    EXPECT_EQ(nav.source(), NavMeshSource::Built);
  }
}

TEST(NavMeshCache, ACorruptFileIsRebuiltAndReplaced) {
  struct Case {
    const char* name;
    // Damages the bytes of a good file in place. The cases cover missing, altered and surplus
    // bytes, so a valid beginning alone must not be enough for a file to be accepted.
    void (*spoil)(std::string& bytes);
  } cases[] = {
      {"empty", [](std::string& b) { b.clear(); }},
      {"truncated", [](std::string& b) { b.resize(b.size() / 2); }},
      {"flipped", [](std::string& b) { b[b.size() / 2] ^= 0x5a; }},
      {"text", [](std::string& b) { b = "not a mesh at all"; }},
      {"longer", [](std::string& b) { b += "tail"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = EmptyFolder(std::string("corrupt_") + c.name);
    const std::string file = folder + "/town.navmesh";
    {
      // The inner block ends this engine before its file is touched, as if the game had been
      // closed.
      Engine engine;
      engine.System<NavMesh>().cacheDirectory = folder;
      ASSERT_TRUE(engine.System<NavMesh>().Build(FloorAndWall(), "town"));
    }
    std::string bytes;
    {
      // Scoped so that the file is closed again before it is overwritten below.
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    c.spoil(bytes);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next build reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    // The first start must rebuild and overwrite the damaged file; the second proves it by loading
    // from the cache.
    for (NavMeshSource expected : {NavMeshSource::Built, NavMeshSource::Cache}) {
      Engine engine;
      NavMesh& nav = engine.System<NavMesh>();
      nav.cacheDirectory = folder;
      ASSERT_TRUE(nav.Build(FloorAndWall(), "town"));
      EXPECT_EQ(nav.source(), expected);
      // Each engine is new, so the complaint is expected at the first start and must be absent at
      // the second.
      EXPECT_EQ(engine.log().Contains("is unreadable"), expected == NavMeshSource::Built);
      EXPECT_TRUE(nav.FindPath({-6, 0, 0}, {6, 0, 0}).complete);
    }
  }
}

TEST(NavMeshCache, KeptUnderTheSaveFolderByDefault) {
  const std::string folder = EmptyFolder("save");
  Engine engine;
  engine.saveDirectory = folder;
  // With no cacheDirectory set, the cache goes under the save folder. Each of the six characters
  // of "../../" becomes an underscore, so the name cannot lead out of navcache.
  ASSERT_TRUE(engine.System<NavMesh>().Build(FloorAndWall(), "../../escape"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/navcache/______escape.navmesh"));
}

// ---- Meshes shipped with the game ----

// Writes the mesh of `geometry` into `folder` as town.navmesh, as the build bakes it.
void Bake(const NavGeometry& geometry, const std::string& folder) {
  Engine engine;
  // A baked mesh is simply what a build writes to its cache, so pointing the cache at the folder
  // is enough to bake there.
  engine.System<NavMesh>().cacheDirectory = folder;
  // A failure here leaves only this helper; the calling test carries on without the baked file.
  ASSERT_TRUE(engine.System<NavMesh>().Build(geometry, "town"));
}

TEST(NavMeshBaked, AShippedMeshThatFitsIsReadAndOneThatNoLongerFitsIsBuiltOnceWithAWarning) {
  const std::string shipped = EmptyFolder("baked_shipped");
  // Kept apart from the shipped folder, so that a file found here can only come from a build at
  // run time.
  const std::string cache = EmptyFolder("baked_cache");
  const std::string file = shipped + "/town.navmesh";
  Bake(FloorAndWall(), shipped);
  NavGeometry changed = FloorAndWall();  // authored after the game was built
  changed.AddBox(Mat4(1.0f), {5, 0.5f, 5}, {1, 1, 1});
  struct Step {
    const NavGeometry geometry;
    NavMeshSource expected;
    // Still true in the last step: the shipped mesh is tried, and found not to fit, before the
    // cached one is used.
    bool warned;
    bool cachedAfter;  // the cache holds only what the shipped mesh lacks
  } steps[] = {{FloorAndWall(), NavMeshSource::Baked, false, false},
               {FloorAndWall(), NavMeshSource::Baked, false, false},
               {changed, NavMeshSource::Built, true, true},
               {changed, NavMeshSource::Cache, true, true}};
  int i = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(i++);
    Engine engine;
    NavMesh& nav = engine.System<NavMesh>();
    nav.bakedDirectory = shipped;
    nav.cacheDirectory = cache;
    ASSERT_TRUE(nav.Build(step.geometry, "town"));
    EXPECT_EQ(nav.source(), step.expected);
    // Compares in both directions, so a warning about a mesh that does fit fails the test too.
    EXPECT_EQ(engine.log().Contains("Shipped navigation mesh " + file + " was baked from other"),
              step.warned);
    EXPECT_EQ(std::filesystem::exists(cache + "/town.navmesh"), step.cachedAfter);
    EXPECT_TRUE(nav.FindPath({-6, 0, 0}, {6, 0, 0}).complete);
  }
}

TEST(NavMeshBaked, AnUnreadableShippedMeshIsBuiltWithAWarningNamingIt) {
  struct Case {
    const char* name;
    const char* bytes;  // what the file holds instead of the mesh; null: cut in half
    const char* why;
  } cases[] = {
      {"text", "not a mesh at all", "not a navigation mesh file"},
      {"empty", "", "not a navigation mesh file"},
      {"halved", nullptr, "bytes of mesh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string shipped = EmptyFolder(std::string("baked_spoilt_") + c.name);
    const std::string file = shipped + "/town.navmesh";
    Bake(FloorAndWall(), shipped);
    std::string bytes = c.bytes ? c.bytes : "";
    if (!c.bytes) {
      // Halving a real file keeps its beginning intact, so it is recognised as a mesh file and
      // turned down for its length, with a different message from the other cases.
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
      bytes.resize(bytes.size() / 2);
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    Engine engine;
    NavMesh& nav = engine.System<NavMesh>();
    nav.bakedDirectory = shipped;
    // A separate cache for each case, so that no mesh from another case can turn the expected
    // Built into Cache.
    nav.cacheDirectory = EmptyFolder(std::string("baked_spoilt_cache_") + c.name);
    ASSERT_TRUE(nav.Build(FloorAndWall(), "town"));
    EXPECT_EQ(nav.source(), NavMeshSource::Built);
    EXPECT_TRUE(engine.log().Contains("Shipped navigation mesh " + file + " is unreadable"));
    EXPECT_TRUE(engine.log().Contains(c.why));
    EXPECT_TRUE(nav.FindPath({-6, 0, 0}, {6, 0, 0}).complete);
  }
}

TEST(NavMeshBaked, ReadFromTheAssetsFolderAndMissingThereWithoutAWord) {
  const std::string assets = EmptyFolder("baked_assets");
  Bake(FloorAndWall(), assets + "/nav");
  for (const char* scene : {"town", "village"}) {
    SCOPED_TRACE(scene);
    Engine engine;
    // Only the assets folder is set, so the shipped mesh has to be found in its nav subfolder by
    // default.
    engine.assetsDirectory = assets;
    NavMesh& nav = engine.System<NavMesh>();
    ASSERT_TRUE(nav.Build(FloorAndWall(), scene));
    const bool shipped = std::string(scene) == "town";
    EXPECT_EQ(nav.source(), shipped ? NavMeshSource::Baked : NavMeshSource::Built);
    // Holds for both scenes: a mesh that fits gives no warning, and a scene without one, like
    // village, is an ordinary case.
    EXPECT_FALSE(engine.log().Contains("Shipped navigation mesh"));
  }
}

TEST(NavMeshBaked, TheSourceTreesAssetsReadTheMeshesThisBuildBaked) {
  // The build's bake of the town, which a floor and a wall do not fit: the warning names
  // where the mesh was looked for.
  const std::string baked = LR_BINARY_DIR "/nav/world.navmesh";
  // Checked first, since without this file no warning would be logged and the failure below would
  // be harder to understand.
  ASSERT_TRUE(std::filesystem::exists(baked)) << "build the navmeshes target";
  for (const char* assets :
       {LR_SOURCE_DIR "/assets", LR_SOURCE_DIR "/assets/", LR_SOURCE_DIR "/engine/../assets"}) {
    // The three paths spell the same folder, one with a trailing slash and one through "..". Each
    // must lead to the meshes in the build tree, so the path cannot be compared as plain text.
    SCOPED_TRACE(assets);
    Engine engine;
    engine.assetsDirectory = assets;
    NavMesh& nav = engine.System<NavMesh>();
    // Asked for anew in each pass; otherwise the mesh cached by the first spelling would be loaded
    // for the second.
    nav.cacheDirectory = EmptyFolder("baked_source_cache");
    ASSERT_TRUE(nav.Build(FloorAndWall(), "world"));
    EXPECT_EQ(nav.source(), NavMeshSource::Built);
    EXPECT_TRUE(
        engine.log().Contains("Shipped navigation mesh " + baked + " was baked from other"));
  }
}

// ---- Settings ----

TEST(NavMeshSettings, ReadFromTheSceneWithDefaults) {
  // Gives only two of the keys; the others must keep their defaults.
  auto s = NavMeshSettings::FromSceneSettings(
      Json::parse(R"({"navigation": {"agentRadius": 0.6, "agentMaxSlope": 30}})"), "town.json");
  EXPECT_FLOAT_EQ(s.agentRadius, 0.6f);
  EXPECT_FLOAT_EQ(s.agentMaxSlope, 30);
  EXPECT_FLOAT_EQ(s.agentHeight, 1.8f);
  EXPECT_FLOAT_EQ(s.agentMaxClimb, 0.4f);
  EXPECT_FLOAT_EQ(s.cellSize, 0.2f);
  EXPECT_FLOAT_EQ(s.cellHeight, 0.1f);
  // A scene with no navigation object at all is valid too and gets the defaults.
  EXPECT_FLOAT_EQ(NavMeshSettings::FromSceneSettings(Json::object(), "x").agentRadius, 0.4f);
}

TEST(NavMeshSettings, BrokenValuesNameTheFileAndKey) {
  // Each message is a fragment that must occur in the error. Unknown keys are errors as well, so
  // the misspelt agentRadus is reported and does not silently leave the default of 0.4 in force.
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"navigation": {"agentRadius": -1}})", "town.json: /settings/navigation/agentRadius"},
      {R"({"navigation": {"cellSize": "big"}})", "/settings/navigation/cellSize: expected a"},
      {R"({"navigation": {"agentMaxSlope": 95}})",
       "agentMaxSlope: expected a number above 0 up to 90"},
      {R"({"navigation": {"agentRadus": 0.4}})", "unknown key 'agentRadus'"},
      {R"({"navigation": 3})", "town.json: /settings/navigation: expected an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      NavMeshSettings::FromSceneSettings(Json::parse(c.json), "town.json");
      // Reached only if nothing was thrown. It does not end the test, so the remaining cases still
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace navtest
