#include "app/WorldLoader.h"

#include <algorithm>
#include <filesystem>

#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"

namespace fs = std::filesystem;

namespace {

bool InsideAssets(const engine::Engine& engine, const fs::path& path) {
  if (path.is_absolute()) return false;
  if (std::any_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; }))
    return false;
  std::error_code error;
  return fs::is_regular_file(fs::path(engine.assetsDirectory) / path, error);
}

}  // namespace

void LoadWorld(engine::Engine& engine, const std::string& path) {
  fs::path file(path);
  if (InsideAssets(engine, file)) {
    engine::LoadScene(engine, path);
    return;
  }
  std::error_code error;
  if (!fs::is_regular_file(file, error))
    throw engine::LoadError(path + ": scene not found, neither in the assets folder " +
                            engine.assetsDirectory + " nor as a file");

  // Read through the asset reader for its syntax messages (line and column), from the file's
  // own folder; templates and assets the scene names still come from the assets folder.
  engine::AssetDatabase reader;
  reader.root = file.has_parent_path() ? file.parent_path().string() : ".";
  const std::string name = file.filename().string();
  engine::Json scene;
  try {
    scene = reader.ReadJson(name);
  } catch (const engine::LoadError& e) {
    std::string message = e.what();
    if (message.rfind(name, 0) == 0) message = path + message.substr(name.size());
    throw engine::LoadError(message);
  }
  engine::LoadSceneJson(engine, scene, path);
}
