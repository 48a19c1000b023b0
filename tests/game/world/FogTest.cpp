// The fog pass: its camera keeps a depth image, and after each image the pass hands over a
// material of the "Fog" program carrying the fog's colour, density and offset as they are then.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/world/Fog.h"
#include "support/Stepping.h"

namespace {

using namespace engine;

TEST(FogPass, TheCameraKeepsItsDepthAndThePassCarriesTheFogAsItIsNow) {
  Engine engine;
  engine.assetsDirectory = LR_SOURCE_DIR "/assets";
  LoadSceneJson(engine, Json::parse(R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [
      {"type": "Camera"},
      {"type": "Fog", "fogColor": [0.5, 0.6, 0.7, 1], "fogDensity": 0.02, "fogOffset": 15}]}]})"),
                "fog.json");
  Camera& camera = *engine.scene().Find("Main Camera")->GetComponent<Camera>();
  EXPECT_TRUE(camera.imagePasses().empty()) << "set up before the first frame";
  support::StepFrames(engine, 1);
  EXPECT_EQ(camera.depthTextureMode & Camera::kDepthTexture, Camera::kDepthTexture);
  ASSERT_EQ(camera.imagePasses().size(), 1u);
  Material* pass = camera.imagePasses()[0]();
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass->GetShader().program, "Fog");
  EXPECT_EQ(pass->GetColor("_FogColor"), Color(0.5f, 0.6f, 0.7f, 1));
  EXPECT_FLOAT_EQ(pass->GetFloat("_FogDensity"), 0.02f);
  EXPECT_FLOAT_EQ(pass->GetFloat("_FogOffset"), 15);

  Fog& fog = *camera.GetComponent<Fog>();
  fog.fogDensity = 0.05f;
  EXPECT_FLOAT_EQ(camera.imagePasses()[0]()->GetFloat("_FogDensity"), 0.05f);
  Destroy(fog);
  support::StepFrames(engine, 1);
  EXPECT_TRUE(camera.imagePasses().empty()) << "the pass ends with its fog";
}

}  // namespace
