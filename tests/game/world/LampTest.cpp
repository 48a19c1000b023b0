// Lamps light at night and go dark by day, fading between, with their glass glowing while lit.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameManager.h"
#include "game/world/Lamp.h"
#include "support/Stepping.h"

namespace {

// Loads one street lamp beside a hub and checks that lamp, light and glass agree as the hub's
// night flag turns. Load has to come first in a test, since it sets the flag, steps a frame and
// only then looks up the pointers. Later changes to the flag are followed by stepping time in
// terms of the lamp's own fadeSeconds, so retuning the fade does not break the tests.
class Lamps : public testing::Test {
 protected:
  void Load(bool night) {
    engine.assetsDirectory = LR_SOURCE_DIR "/assets";
    engine::LoadSceneJson(engine, engine::Json::parse(R"({"objects": [
        {"name": "Hub", "components": [{"type": "GameManager"}]},
        {"template": "street_lamp", "name": "Lamp"}]})"),
                          "street.json");
    // Set before the first frame, so the lamp starts in this state and has nothing to fade from.
    GameManager::instance->isNight = night;
    support::StepFrames(engine, 1);
    lamp = engine.scene().Find("Lamp")->GetComponent<Lamp>();
    light = engine.scene().Find("Lamp/Light")->GetComponent<engine::Light>();
    glass = engine.scene().Find("Lamp/Head/Glass")->GetComponent<engine::MeshRenderer>();
  }
  // Black emission means dark glass; any other colour counts as glowing.
  bool Glowing() const { return glass->GetSharedMaterial()->emission != engine::Color(0, 0, 0, 1); }

  engine::Engine engine;
  Lamp* lamp = nullptr;
  engine::Light* light = nullptr;
  engine::MeshRenderer* glass = nullptr;
};

TEST_F(Lamps, ADayStartsDarkAndTheNightFadesThemUp) {
  Load(false);
  EXPECT_FALSE(lamp->IsLit());
  EXPECT_FALSE(light->enabled()) << "a dark lamp is no light for the renderer";
  EXPECT_FALSE(Glowing());

  GameManager::instance->isNight = true;
  support::StepSeconds(engine, lamp->fadeSeconds / 2);
  EXPECT_TRUE(light->enabled());
  EXPECT_NEAR(light->intensity, lamp->intensity / 2, 0.1f) << "halfway up";
  // One and a half fades in all, which also shows that the intensity stops at the lamp's own
  // value.
  support::StepSeconds(engine, lamp->fadeSeconds);
  EXPECT_FLOAT_EQ(light->intensity, lamp->intensity);
  EXPECT_TRUE(Glowing());

  GameManager::instance->isNight = false;  // daybreak
  support::StepSeconds(engine, lamp->fadeSeconds + 0.1);
  EXPECT_FALSE(lamp->IsLit());
  EXPECT_FALSE(light->enabled());
  EXPECT_FALSE(Glowing());
}

TEST_F(Lamps, ANightStartsLitWithoutAFade) {
  Load(true);
  EXPECT_TRUE(lamp->IsLit());
  EXPECT_FLOAT_EQ(light->intensity, lamp->intensity);
  EXPECT_TRUE(Glowing());
}

}  // namespace
