#pragma once
// The shipped world, loaded from assets/, with the player settled on the ground and helpers to
// touch the HUD. Its navigation mesh is built once and then read from a cache in the build
// tree, so that each test does not build the town's again.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/data/SceneLoader.h"
#include "engine/nav/NavMesh.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "support/Stepping.h"

class ShippedWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.assetsDirectory = LR_SOURCE_DIR "/assets";
    input.SetScreenSize(1920, 1080);
    engine.System<engine::NavMesh>().cacheDirectory = LR_BINARY_DIR "/test_nav/shipped";
    engine::LoadScene(engine, "scenes/world.json");
    controller = GameManager::instance->player->controller.Get();
    ASSERT_NE(controller, nullptr);
    Seconds(0.5);  // settle on the ground
  }
  void Seconds(double s) { support::StepSeconds(engine, s); }
  // The centre of a HUD element on the screen.
  engine::Vec2 Spot(const char* path) {
    return engine.scene()
        .Find(path)
        ->GetComponent<engine::RectTransform>()
        ->GetScreenRect()
        .center();
  }
  void Tap(const char* path, int finger) {
    input.BeginTouch(finger, Spot(path));
    support::StepFrames(engine, 1);
    input.EndTouch(finger);
    support::StepFrames(engine, 1);
  }

  engine::Engine engine;
  engine::Input& input = engine.System<engine::Input>();
  PlayerController* controller = nullptr;
};
