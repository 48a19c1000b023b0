// Scenery between the camera and the player: a roof on the line of sight fades to its fadeTo
// and back once the view clears, a view with nothing on it keeps what it last saw, and only
// the Single kind of fade acts.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/FadeCheck.h"
#include "game/world/ObjectFade.h"
#include "support/Stepping.h"

namespace {

using namespace engine;

// The camera looks down at the player from behind; a roof at 3 m crosses its view, and a shed
// beside it shares the roof's material.
const char* kWorld = R"({"objects": [
  {"name": "Hub", "components": [{"type": "GameManager", "player": "Player",
    "opaqueShader": "shaders/standard.json", "transparentShader": "shaders/transparent.json"}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -10],
   "components": [{"type": "Camera"}]},
  {"name": "Player", "layer": 3, "components": [
     {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8},
     {"type": "Player", "controller": "Player"},
     {"type": "PlayerController", "player": "Player", "fadeCheck": "Player/Fade Check"}],
   "children": [{"name": "Fade Check", "position": [0, 1, 0],
                 "components": [{"type": "FadeCheck", "col": "Player"}]}]},
  {"name": "Roof", "position": [0, 3, -5], "scale": [4, 0.2, 4], "components": [
     {"type": "MeshFilter", "primitive": "Box"},
     {"type": "MeshRenderer", "materials": ["materials/roof.json"]},
     {"type": "BoxCollider"},
     {"type": "ObjectFade", "fadeTo": 0.3}]},
  {"name": "Shed", "position": [20, 1, 0], "components": [
     {"type": "MeshFilter", "primitive": "Box"},
     {"type": "MeshRenderer", "materials": ["materials/roof.json"]},
     {"type": "BoxCollider"}]}
]})";

class ObjectFadeTest : public ::testing::Test {
 protected:
  void Load(const std::string& fadeType = "Single") {
    engine.assetsDirectory = LR_SOURCE_DIR "/assets";
    Json world = Json::parse(kWorld);
    world["objects"][3]["components"][3]["fadeType"] = fadeType;
    LoadSceneJson(engine, world, "fade.json");
    fade = engine.scene().Find("Roof")->GetComponent<ObjectFade>();
    check = engine.scene().Find("Player/Fade Check")->GetComponent<FadeCheck>();
  }
  Material& RoofMaterial() {
    return *engine.scene().Find("Roof")->GetComponent<MeshRenderer>()->GetMaterials()[0];
  }
  float Alpha() { return RoofMaterial().color.a; }
  void Frames(long n) { support::StepFrames(engine, n); }
  void MoveCamera(const Vec3& to) {
    engine.scene().Find("Main Camera")->transform().SetPosition(to);
  }
  // Frames until the roof's alpha is `alpha`; the seconds it took.
  double UntilAlpha(float alpha) {
    return support::StepUntil(
        engine, [&] { return Alpha() == alpha; }, 5);
  }

  Engine engine;
  ObjectFade* fade = nullptr;
  FadeCheck* check = nullptr;
};

TEST_F(ObjectFadeTest, ARoofOnTheLineOfSightFadesToItsFadeToAndBackWhenTheViewClears) {
  Load();
  Frames(1);
  ASSERT_EQ(check->objectHits.size(), 2u) << "the roof and the player";
  EXPECT_TRUE(fade->faded);
  // One alpha unit a second: (1 - 0.3) s down, to the frame.
  EXPECT_NEAR(UntilAlpha(0.3f), 0.7, 1.5 / 60);
  Material& m = RoofMaterial();
  EXPECT_EQ(m.shader->program, "Transparent");
  EXPECT_TRUE(m.IsBlended());
  EXPECT_FALSE(m.ZWrite());
  EXPECT_EQ(m.GetRenderQueue(), 3000);
  EXPECT_EQ(m.GetTag("RenderType"), "Transparent");
  EXPECT_TRUE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
  EXPECT_EQ(engine.scene().Find("Shed")->GetComponent<MeshRenderer>()->GetSharedMaterial()->color.a,
            1)
      << "the shared material is left alone";
  EXPECT_TRUE(engine.log().Contains("Fading materials/roof.json"));
  Frames(30);
  EXPECT_EQ(Alpha(), 0.3f) << "it stays see-through while it blocks the view";

  MoveCamera({0, 1, -10});  // below the roof: only the player is seen
  Frames(1);
  EXPECT_FALSE(fade->faded);
  EXPECT_NEAR(UntilAlpha(1), 0.7, 1.5 / 60);
  EXPECT_EQ(m.shader->program, "Standard");
  EXPECT_FALSE(m.IsBlended()) << "solid again";
  EXPECT_TRUE(m.ZWrite());
  EXPECT_EQ(m.GetRenderQueue(), 2000);
}

TEST_F(ObjectFadeTest, AViewWithNothingOnItKeepsTheLastListSoTheRoofStaysFaded) {
  Load();
  UntilAlpha(0.3f);
  engine.scene().Find("Player")->layer = 2;  // the ray no longer sees the player either
  MoveCamera({0, 1, -10});
  Frames(90);
  ASSERT_EQ(check->objectHits.size(), 2u);
  EXPECT_EQ(check->objectHits[0].Get() == engine.scene().Find("Roof") ||
                check->objectHits[1].Get() == engine.scene().Find("Roof"),
            true);
  EXPECT_TRUE(fade->faded);
  EXPECT_EQ(Alpha(), 0.3f);
}

TEST_F(ObjectFadeTest, TheCheckRestsWhileItsColliderIsDisabled) {
  Load();
  engine.scene().Find("Player")->GetComponent<Collider>()->SetEnabled(false);
  Frames(60);
  EXPECT_TRUE(check->objectHits.empty());
  EXPECT_EQ(Alpha(), 1);
}

TEST_F(ObjectFadeTest, LeavingTheViewDuringAFadeInFadesOutOnlyOnceTheFadeInEnds) {
  Load();
  Frames(13);  // 0.2 s into the fade-in
  ASSERT_LT(Alpha(), 0.85f);
  MoveCamera({0, 1, -10});
  Frames(1);
  EXPECT_FALSE(fade->faded);
  // Down to the bottom, then straight back up: the turn comes when the fade-in ends.
  int turn = 0;
  float lowest = 1, previous = Alpha();
  for (int frame = 1; frame <= 120; ++frame) {
    Frames(1);
    if (Alpha() < lowest) {
      lowest = Alpha();
      turn = frame;
    }
    if (turn && frame > turn) {
      EXPECT_GE(Alpha(), std::min(previous, 1.0f)) << "frame " << frame;
    }
    previous = Alpha();
  }
  EXPECT_NEAR(turn / 60.0, 0.5, 2.5 / 60) << "the fade-in ran on to its end";
  EXPECT_LT(lowest, 0.3f + 1.5f / 60);
  EXPECT_EQ(Alpha(), 1);
  EXPECT_FALSE(RoofMaterial().IsBlended());
}

class OtherFadeKindsTest : public ObjectFadeTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(OtherFadeKindsTest, DoNothing) {
  Load(GetParam());
  Frames(120);
  EXPECT_FALSE(fade->faded);
  EXPECT_EQ(Alpha(), 1);
  EXPECT_FALSE(RoofMaterial().IsBlended());
}

INSTANTIATE_TEST_SUITE_P(Kinds, OtherFadeKindsTest,
                         ::testing::Values("Whole", "Parent", "Multiple"),
                         [](const auto& test) { return std::string(test.param); });

}  // namespace
