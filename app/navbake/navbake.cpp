// navbake: bakes the navigation mesh of each shipped level into a folder that ships with the
// assets, so that the first start of the game on a new device reads its mesh instead of
// building it. A mesh already there that still fits its level is kept as it is.
//
//   navbake --assets DIR --out DIR SCENE...    (scenes as paths below the assets folder)

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"

namespace {

namespace fs = std::filesystem;

// The game's own frame time: the level is baked as it stands when the game builds its mesh.
constexpr float kFrame = 1 / 60.f;

// False, with what went wrong on standard error, when the level has no mesh in `out` after.
bool Bake(const std::string& assets, const std::string& out, const std::string& scene) {
  engine::Engine engine;
  engine.assetsDirectory = assets;
  // Only errors: a baked mesh out of date is what this is here to mend, not news.
  engine.log().echoFrom = engine::LogLevel::Error;
  engine::NavMesh& nav = engine.System<engine::NavMesh>();
  nav.bakedDirectory = out;
  nav.cacheDirectory = out;
  engine::LoadScene(engine, scene);
  // The game builds the mesh at the end of its first frame, once every object has started.
  engine.Frame(kFrame);
  nav.EnsureBuilt();
  const std::string path = out + "/" + fs::path(scene).stem().string() + ".navmesh";
  if (nav.source() == engine::NavMeshSource::None) {
    std::fprintf(stderr, "navbake: %s: no navigation mesh (nothing walkable?)\n", scene.c_str());
    return false;
  }

  // What the game will look for: the mesh of this level's geometry, in this file.
  const engine::NavMeshSettings settings =
      engine::NavMeshSettings::FromSceneSettings(engine.scene().settings, scene);
  const uint64_t key =
      engine::NavMeshBuilder::Key(engine::NavGeometry::FromScene(engine.scene()), settings);
  engine::NavMeshData data;
  std::string why;
  if (engine::NavMeshCache::Load(path, key, data, why) != engine::NavMeshCache::Result::Loaded) {
    std::fprintf(stderr, "navbake: %s: %s was not written%s%s\n", scene.c_str(), path.c_str(),
                 why.empty() ? "" : ": ", why.c_str());
    for (const std::string& line : engine.log().lines())
      if (line.find("Navigation") != std::string::npos)
        std::fprintf(stderr, "navbake:   %s\n", line.c_str());
    return false;
  }
  if (nav.source() == engine::NavMeshSource::Baked) {
    // Up to date: touched, so that the build sees it newer than what it was baked from.
    std::error_code ignored;
    fs::last_write_time(path, fs::file_time_type::clock::now(), ignored);
    std::printf("navbake: %s up to date\n", path.c_str());
  } else {
    std::printf("navbake: %s baked (%d polygons)\n", path.c_str(), nav.polygonCount());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Bakes the navigation meshes of the shipped levels."};
  std::string assets;
  std::string out;
  std::vector<std::string> scenes;
  app.add_option("--assets", assets, "The assets folder")->required();
  app.add_option("--out", out, "Folder of the baked meshes")->required();
  app.add_option("scenes", scenes, "Levels to bake: paths below the assets folder")->required();
  CLI11_PARSE(app, argc, argv);

  bool ok = true;
  for (const std::string& scene : scenes) {
    try {
      ok = Bake(assets, out, scene) && ok;
    } catch (const engine::LoadError& e) {
      std::fprintf(stderr, "navbake: %s\n", e.what());
      ok = false;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "navbake: %s: %s\n", scene.c_str(), e.what());
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
