/*
 * Sets up small scenes of crates, particles, trails, texts and character rigs, then checks how
 * DrawList turns them into draw calls: what merges into one instanced batch, in what order the
 * batches come and what is left out. The tests share a fixture that supplies a camera and a list;
 * they place objects, call Build and read the batches and counters. Build takes the scene as it
 * stands at the call, so a change shows after the next one. Some tests build from the light's
 * matrix made by ShadowMap instead of from the camera, to find what belongs in the shadow image.
 */
#include <algorithm>
#include <cmath>

#include "RenderWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

class Batching : public RenderWorld {
 protected:
  Batching() { AddCamera(); }

  // Kept apart from the constructor because ResetScene takes the camera away with the rest of the
  // scene. A test that resets must call this again before Build, or the pointer is stale.
  void AddCamera() {
    GameObject& cam = engine.scene().CreateObject("Camera");
    cam.tag = "MainCamera";
    camera = cam.AddComponent<Camera>();
    cam.transform().SetLocalPosition({0, 20, -40});
    cam.transform().SetEulerAngles({20, 0, 0});
  }

  // A field of crates in front of the camera (40 to a row).
  GameObject& Crate(int i, Material* material, PrimitiveType shape = PrimitiveType::Box) {
    GameObject& o = engine.scene().CreateObject("Crate");
    // Crate 0 lands at x -20, z 0, crate 39 at x 19, and crate 40 starts the next row at x -20, z
    // 1. Tests that need another place move the crate afterwards.
    o.transform().SetLocalPosition({float(i % 40) - 20, 0, float(i / 40)});
    o.AddComponent<MeshFilter>()->primitive = shape;
    o.AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return o;
  }

  Camera* camera = nullptr;
  DrawList list;
};

TEST_F(Batching, RepeatedMeshAndMaterialIsOneInstancedCall) {
  Material crate;
  // Ten times the crates must not cost one more call. Crate 999 stands at x 19, z 24, still in
  // view, so nothing is culled in either round.
  for (int count : {100, 1000}) {
    engine.ResetScene();
    AddCamera();
    for (int i = 0; i < count; ++i) Crate(i, &crate);
    list.Build(*camera);
    EXPECT_EQ(list.drawCallCount(), 1u) << count << " crates";
    EXPECT_EQ(list.instanceCount(), size_t(count));
    EXPECT_EQ(list.culledCount(), 0u);
  }
}

TEST_F(Batching, CallsSplitByMeshMaterialAndQueue) {
  Material wood, stone, late;
  late.renderQueue = 2450;
  for (int i = 0; i < 10; ++i) Crate(i, &wood);
  for (int i = 10; i < 20; ++i) Crate(i, &stone);
  for (int i = 20; i < 30; ++i) Crate(i, &wood, PrimitiveType::Sphere);
  Crate(30, &late);
  list.Build(*camera);
  // The four are wood boxes, stone boxes, wood spheres and the single late box. The spheres share
  // the wood material but not the mesh, so they cannot join the wood boxes.
  ASSERT_EQ(list.drawCallCount(), 4u);
  EXPECT_EQ(list.batches().back().material, &late);  // the later queue draws last
  for (auto& b : list.batches()) EXPECT_EQ(b.instances.size(), b.material == &late ? 1u : 10u);
}

TEST_F(Batching, BlendedThingsDrawAfterOpaqueFarthestFirst) {
  Material glass;
  glass.renderMode = RenderMode::Transparent;
  Material wood;
  // The near pane is created first on purpose: drawing in order of creation would then fail the
  // checks below.
  GameObject& nearPane = Crate(0, &glass);
  GameObject& farPane = Crate(1, &glass);
  farPane.transform().SetLocalPosition({0, 0, 30});
  nearPane.transform().SetLocalPosition({0, 0, 5});
  Crate(2, &wood);
  GameObject& sparks = engine.scene().CreateObject("Sparks");
  sparks.transform().SetLocalPosition({0, 0, 60});
  auto* burst = sparks.AddComponent<ParticleBurst>();
  burst->Play();
  list.Build(*camera);
  ASSERT_EQ(list.drawCallCount(), 4u);  // the two panes are not merged: they must sort
  // Seen from z -40, the sparks at z 60 are farthest, then the pane at 30, then the one at 5. The
  // wood comes first although it is nearer than all of these, because opaque things are drawn
  // before blended ones. Column 3 of a model matrix is its position.
  EXPECT_EQ(list.batches()[0].material, &wood);
  EXPECT_EQ(list.batches()[1].kind, DrawBatch::Kind::Particles);
  EXPECT_EQ(list.batches()[2].instances[0].model[3].z, 30);
  EXPECT_EQ(list.batches()[3].instances[0].model[3].z, 5);
}

TEST_F(Batching, WhatTheCameraCannotSeeIsLeftOut) {
  Material wood;
  Crate(0, &wood).transform().SetLocalPosition({0, 0, -100});  // behind
  Crate(1, &wood).transform().SetLocalPosition({500, 0, 10});  // far to the side
  Crate(2, &wood).layer = 5;
  camera->cullingMask = ~(1 << 5);
  GameObject& hidden = Crate(3, &wood);
  hidden.SetActive(false);
  Crate(4, &wood);
  list.Build(*camera);
  EXPECT_EQ(list.instanceCount(), 1u);
  // The two are the crates behind and far to the side, which fail the view test. The crate on the
  // masked layer and the inactive one are not counted as culled; crate 4 is the one instance left.
  EXPECT_EQ(list.culledCount(), 2u);
}

TEST_F(Batching, RenderersSwitchedOffOrDestroyedLeaveTheList) {
  Material wood;
  MeshRenderer& off = *Crate(0, &wood).GetComponent<MeshRenderer>();
  GameObject& gone = Crate(1, &wood);
  Crate(2, &wood);
  list.Build(*camera);
  EXPECT_EQ(list.instanceCount(), 3u);
  // Build itself writes isVisible, so the flag tells of the last list built and not of the
  // renderer's present state.
  EXPECT_TRUE(off.isVisible);

  off.SetEnabled(false);
  Destroy(gone);
  // The frame lets the destroyed crate leave the scene. Switching a renderer on or off needs none,
  // as the second Build after SetEnabled(true) shows.
  Frames(1);
  list.Build(*camera);
  EXPECT_EQ(list.instanceCount(), 1u);
  EXPECT_FALSE(off.isVisible);
  off.SetEnabled(true);
  list.Build(*camera);
  EXPECT_EQ(list.instanceCount(), 2u);
}

TEST_F(Batching, TheLightsViewOfTheCameraAreaFindsTheCastersBehindTheCamera) {
  Material wood;
  Crate(0, &wood);
  // Behind the camera, out of its view, but near enough to throw its shadow into it.
  Crate(1, &wood).transform().SetLocalPosition({0, 0, -45});
  Crate(2, &wood).GetComponent<MeshRenderer>()->castShadows = false;
  const Mat4 sun = ShadowMap::LightViewProjection(*camera, {0.3f, -1, 0.4f});
  list.Build(sun, camera->viewPosition(), camera->cullingMask);
  ASSERT_EQ(list.drawCallCount(), 1u);
  const auto& instances = list.batches()[0].instances;
  ASSERT_EQ(instances.size(), 3u);
  // A renderer with castShadows off stays in the list and in the same batch. It is marked per
  // instance, so whoever draws shadows has to look at the flag.
  EXPECT_EQ(std::count_if(instances.begin(), instances.end(),
                          [](const DrawInstance& i) { return i.castsShadow; }),
            2);
  list.Build(*camera);
  EXPECT_EQ(list.instanceCount(), 2u) << "the camera itself sees two";
}

TEST_F(Batching, TheLightsSquareLiesAheadOfTheCameraAndMovesInWholeTexels) {
  Transform& o = camera->transform();
  o.SetLocalPosition({0, 0, 0});
  o.SetEulerAngles({30, 0, 0});
  const Vec3 sun(0.3f, -1, 0.4f);
  // Makes the light's matrix anew on each call, so it follows the camera as the test moves it.
  // Dividing by w gives image coordinates from -1 to 1 with 0 in the middle.
  auto project = [&](Vec3 p) {
    Vec4 c = ShadowMap::LightViewProjection(*camera, sun) * Vec4(p, 1);
    return Vec3(c) / c.w;
  };
  // The camera is pitched 30 degrees down, yet the middle lies straight ahead on the ground: the
  // pitch does not shift the square.
  const Vec3 ahead = project({0, 0, ShadowMap::kAhead});
  EXPECT_LT(glm::length(Vec2(ahead)), 0.05f) << "the point looked at is the middle";
  EXPECT_GT(std::abs(project({0, 0, -10}).y) + std::abs(project({0, 0, -10}).x), 0.1f);
  EXPECT_LE(std::abs(project({0, 0, -ShadowMap::kRadius * 0.5f}).y), 1.0f)
      << "and behind the camera is covered too";

  // A small step of the camera leaves the ground where it was in the light's image, to the
  // texel.
  const Vec3 before = project({3, 0, 7});
  o.SetLocalPosition({0.001f, 0, 0});
  const Vec3 after = project({3, 0, 7});
  const float texel = 2.0f / float(ShadowMap::kSize);
  // A shift of whole texels plus half a texel leaves a remainder of half a texel. A shift of 1.5
  // texels would make 2, leave 0 and fail. The added half also keeps a shift a hair under a whole
  // texel from looking like a large remainder.
  EXPECT_NEAR(std::fmod(std::abs(after.x - before.x) + texel * 0.5f, texel), texel * 0.5f, 1e-4f);
}

TEST_F(Batching, TheLightsSquareFollowsTheShadowFocus) {
  GameObject& player = engine.scene().CreateObject("Player");
  camera->shadowFocus = &player.transform();
  const Vec3 sun(0.3f, -1, 0.4f);
  // The camera looks along +Z, so the square lies kFocusAhead ahead of the player.
  for (const Vec3 at : {Vec3(10, 0, 5), Vec3(-20, 3, 40)}) {
    player.transform().SetLocalPosition(at);
    const Vec4 c = ShadowMap::LightViewProjection(*camera, sun) *
                   Vec4(at + Vec3(0, 0, ShadowMap::kFocusAhead), 1);
    EXPECT_LT(glm::length(Vec2(c) / c.w), 0.05f) << "the player at " << at.x << ", " << at.z;
  }
}

TEST_F(Batching, CharactersOfOneShapeAreOneSkinnedCallWithTheirOwnBones) {
  // Six of one kind, four of another, all different in pose.
  for (int i = 0; i < 10; ++i) {
    GameObject& o = engine.scene().CreateObject("Zombie");
    o.transform().SetLocalPosition({float(i) * 2 - 10, 0, 0});
    auto* rig = o.AddComponent<CharacterRig>();
    rig->SetPose("run", float(i) * 0.1f);
    // Build changes the mesh, so rigs 6 to 9 form the second batch; the pose differs from rig to
    // rig and splits nothing.
    if (i >= 6) rig->build = 1.4f;
  }
  list.Build(*camera);
  ASSERT_EQ(list.drawCallCount(), 2u);
  EXPECT_EQ(list.instanceCount(), 10u);
  for (const DrawBatch& b : list.batches()) {
    ASSERT_TRUE(b.mesh->skinned());
    ASSERT_EQ(b.bones.size(), b.instances.size() * CharacterRig::kBoneCount);
    // Each instance's bones are its own rig's, in the order of the instances.
    for (size_t i = 0; i < b.instances.size(); ++i) {
      const float x = b.instances[i].model[3].x;
      // Undoes the placing above to learn which rig this is: x -4 gives index 3, whose pose time
      // was 0.3. The order of instances inside a batch is therefore left free.
      const int index = int(std::lround((x + 10) / 2));
      CharacterRig probe;
      probe.SetPose("run", float(index) * 0.1f);
      // Bones lie in one flat array, kBoneCount for each instance, so instance 2 starts at 2 *
      // kBoneCount. The probe has the default build, so this also relies on the left thigh's
      // matrix being the same for both builds.
      EXPECT_EQ(b.bones[i * CharacterRig::kBoneCount + CharacterRig::kThighL],
                probe.EvaluateBones()[CharacterRig::kThighL]);
    }
  }
}

TEST_F(Batching, ShadowCastersLeaveOutWhatThrowsNoShadowIntoTheView) {
  Material wood;
  Crate(0, &wood);  // in plain view
  // A wall off to the left, out of the camera's view: only a low sun from the left throws
  // its shadow in.
  Transform& wall = Crate(1, &wood).transform();
  wall.SetLocalPosition({-80, 5, 10});
  wall.SetLocalScale({1, 10, 20});
  struct Case {
    Vec3 sun;
    size_t casters;
  };
  // The vector is the way the light travels. Towards +X it carries the wall's shadow to the view,
  // so both cast; towards -X it carries it away and the wall is dropped.
  for (const Case& c : {Case{{1, -0.5f, 0}, 2}, Case{{-1, -0.5f, 0}, 1}}) {
    const Mat4 light = ShadowMap::LightViewProjection(*camera, c.sun);
    list.Build(light, camera->viewPosition(), camera->cullingMask);
    EXPECT_EQ(list.instanceCount(), 2u) << "the light alone sees both";
    list.BuildCasters(light, c.sun, *camera);
    EXPECT_EQ(list.instanceCount(), c.casters) << "sun along " << c.sun.x;
  }
}

TEST_F(Batching, TrailsNeedTwoPoints) {
  GameObject& bullet = engine.scene().CreateObject("Bullet");
  bullet.AddComponent<TrailRenderer>();
  // At rest the trail has too few points for a strip; the move and the next frame add the second
  // one.
  Frames(1);
  list.Build(*camera);
  EXPECT_EQ(list.drawCallCount(), 0u);
  bullet.transform().SetLocalPosition({0, 0, 1});
  Frames(1);
  list.Build(*camera);
  EXPECT_EQ(list.drawCallCount(), 1u);
}

TEST_F(Batching, TextsOutsideACanvasAreLabelsInTheWorld) {
  auto text = [&](const char* name, Transform* parent = nullptr) -> GameObject& {
    GameObject& o = engine.scene().CreateObject(name, parent);
    o.AddComponent<Text>()->text = "12";
    return o;
  };
  GameObject& hud = engine.scene().CreateObject("HUD");
  hud.AddComponent<Canvas>();
  hud.AddComponent<Text>()->text = "title";
  GameObject& panel = engine.scene().CreateObject("Panel", &hud.transform());
  // Two levels below the canvas, so the search for a canvas must go past the direct parent.
  text("Score", &panel.transform()).AddComponent<RectTransform>();
  GameObject& hit = text("Hit");
  hit.transform().SetLocalPosition({1, 2, 3});
  text("Off").SetActive(false);
  text("Disabled").GetComponent<Text>()->SetEnabled(false);
  text("Blank").GetComponent<Text>()->text.clear();
  GameObject& zombie = engine.scene().CreateObject("Zombie");
  GameObject& tag = text("Tag", &zombie.transform());
  zombie.transform().SetLocalScale(Vec3(2));

  list.Build(*camera);
  std::vector<const Text*> labels;
  for (const DrawBatch& b : list.batches())
    if (b.kind == DrawBatch::Kind::Label) labels.push_back(b.label);
  ASSERT_EQ(labels.size(), 2u);
  // From the camera at (0, 20, -40) the squared distance is 2174 to the hit and 2000 to the tag at
  // the origin.
  const DrawBatch& farther = list.batches()[0];  // the hit is farther from the camera
  EXPECT_EQ(farther.label, hit.GetComponent<Text>());
  EXPECT_EQ(Vec3(farther.instances[0].model[3]), Vec3(1, 2, 3));
  const DrawBatch& nearer = list.batches()[1];
  EXPECT_EQ(nearer.label, tag.GetComponent<Text>());
  EXPECT_EQ(glm::length(Vec3(nearer.instances[0].model[1])), 2) << "the parent's scale sizes it";
}

}  // namespace
}  // namespace engine
