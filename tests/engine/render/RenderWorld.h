/*
 * Gives a render test its own engine and an assets folder named after the running test, so that it
 * can write files, load a scene from JSON text and then step the engine by sixtieths of a second.
 */
#pragma once
// A tiny world for render tests: an engine whose assets folder is a fresh temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Input.h"

namespace engine {

class RenderWorld : public testing::Test {
 protected:
  RenderWorld() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    assets = std::filesystem::path(testing::TempDir()) / "render_assets" /
             (std::string(info->test_suite_name()) + "." + info->name());
    // Files left by an earlier run of the same test go first, so that it can't pass by reading a
    // stale asset.
    std::filesystem::remove_all(assets);
    std::filesystem::create_directories(assets);
    engine.assetsDirectory = assets.string();
    engine.System<Input>().SetScreenSize(800, 600);
  }

  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((assets / path).parent_path());
    std::ofstream(assets / path) << text;
  }
  void Load(const std::string& sceneJson) {
    LoadSceneJson(engine, Json::parse(sceneJson), "test.json");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1 / 60.f);
  }

  Engine engine;
  std::filesystem::path assets;
};

}  // namespace engine
