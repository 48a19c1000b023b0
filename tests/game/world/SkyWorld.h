#pragma once
// A tiny world for the day's clocks: the hub, a sun rig tilted above, the sky object whose
// components the test authors, and nothing else.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/core/GameManager.h"
#include "support/Stepping.h"

namespace skytest {

using namespace engine;

class SkyWorld : public ::testing::Test {
 protected:
  // `components` are the sky object's, as JSON. Each load starts a fresh engine, whose clock
  // starts at 0.
  void Load(const std::string& components,
            const std::string& assets = std::string(LR_SOURCE_DIR) + "/assets") {
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->assetsDirectory = assets;
    LoadSceneJson(*engine,
                  Json::parse(R"({"objects": [
        {"name": "Hub", "components": [{"type": "GameManager"}]},
        {"name": "Sun Tilt", "rotation": [30, 20, 0], "children": [
          {"name": "Sun Orbit", "children": [
            {"name": "Sun", "components": [{"type": "Light", "intensity": 1}]}]}]},
        {"name": "Moon", "components": [{"type": "Light", "intensity": 0}]},
        {"name": "Sky", "components": [)" +
                              components + R"(]}]})"),
                  "sky.json");
  }
  Light& Find(const char* path) { return *engine->scene().Find(path)->GetComponent<Light>(); }
  Transform& Object(const char* path) { return engine->scene().Find(path)->transform(); }
  void Run(double seconds) { support::StepSeconds(*engine, seconds); }
  RenderSettings& Settings() { return engine->System<RenderSettings>(); }
  bool IsNight() { return GameManager::instance->isNight; }

  std::unique_ptr<Engine> engine;
};

}  // namespace skytest
