/*
 * Checks which camera counts as the main one, how a camera maps the world to pixels and back, and
 * how shakes and image passes act on it. The cameras live in the fixture's scene, and the expected
 * pixels rest on a screen of 800 x 600. The projection follows the screen size without a frame in
 * between, while shakes advance, and passes of a destroyed owner go, as frames run.
 */
#include "RenderWorld.h"
#include "engine/platform/CameraShake.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

class CameraView : public RenderWorld {
 protected:
  Camera& AddCamera(const std::string& name, const std::string& tag = "Untagged") {
    GameObject& o = engine.scene().CreateObject(name);
    o.tag = tag;
    return *o.AddComponent<Camera>();
  }
};

// The untagged camera comes first and is main until a tagged one appears. Disabling the tagged one
// falls back to it, and with its object inactive too there is no main camera at all.
TEST_F(CameraView, MainIsTheFirstEnabledTaggedCameraElseTheFirst) {
  Camera& plain = AddCamera("Plain");
  EXPECT_EQ(Camera::main(), &plain);
  Camera& tagged = AddCamera("Game", "MainCamera");
  EXPECT_EQ(Camera::main(), &tagged);
  tagged.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &plain);
  plain.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraView, ScreenPointsOfAWorldSeenFromAbove) {
  Camera& cam = AddCamera("Cam", "MainCamera");
  cam.fieldOfView = 90;
  cam.transform().SetLocalPosition({0, 10, 0});
  cam.transform().SetEulerAngles({90, 0, 0});  // looking straight down, +Z is up on screen

  struct Case {
    Vec3 world;
    Vec3 screen;
  };
  // 800 x 600 pixels; a 90 degree view shows +-10 m vertically at 10 m below.
  const Case cases[] = {
      {{0, 0, 0}, {400, 300, 10}},
      {{0, 0, 10}, {400, 600, 10}},
      {{10, 0, 0}, {400 + 300, 300, 10}},
      {{-5, 5, -2.5f}, {400 - 300, 300 - 150, 5}},
  };
  // Pixels count from the lower left, and the third value is the depth in metres. At depth 10 half
  // the height, 300 pixels, covers 10 m, or 30 pixels a metre; at depth 5 it is 60, so x -5 lands
  // 300 pixels to the left.
  for (const Case& c : cases) {
    Vec3 s = cam.WorldToScreenPoint(c.world);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(s[i], c.screen[i], 1e-3f) << "axis " << i;
    // And back: the ray through that pixel passes the point.
    Ray ray = cam.ScreenPointToRay(s);
    // The dot product is the distance along the ray to the point nearest c.world, which holds only
    // for a direction of unit length.
    Vec3 closest = ray.GetPoint(glm::dot(c.world - ray.origin, ray.direction));
    EXPECT_NEAR(Distance(closest, c.world), 0.0f, 1e-3f);
    EXPECT_NEAR(Distance(cam.ScreenToWorldPoint(s), c.world), 0.0f, 1e-3f);
  }
  Ray centre = cam.ScreenPointToRay({400, 300, 0});
  EXPECT_NEAR(centre.direction.y, -1.0f, 1e-5f);
  EXPECT_NEAR(centre.origin.y, 10 - cam.nearClipPlane, 1e-4f);
  // Behind the camera the depth is negative.
  EXPECT_LT(cam.WorldToScreenPoint({0, 20, 0}).z, 0);
}

TEST_F(CameraView, ProjectionFollowsFieldOfViewAndScreen) {
  Camera& cam = AddCamera("Cam");
  cam.fieldOfView = 60;
  Mat4 p = cam.projectionMatrix();
  EXPECT_NEAR(p[1][1], 1 / std::tan(30 * kDeg2Rad), 1e-5f);
  EXPECT_NEAR(p[0][0], p[1][1] / (800.0f / 600.0f), 1e-5f);
  // The near plane maps to -1, the far one to +1 in front of the camera.
  Vec4 nearPoint = p * Vec4(0, 0, cam.nearClipPlane, 1);
  Vec4 farPoint = p * Vec4(0, 0, cam.farClipPlane, 1);
  EXPECT_NEAR(nearPoint.z / nearPoint.w, -1, 1e-4f);
  EXPECT_NEAR(farPoint.z / farPoint.w, 1, 1e-4f);
  // On a square screen the aspect is 1, so the horizontal scale must equal the vertical one, which
  // does not depend on the width.
  engine.System<Input>().SetScreenSize(600, 600);
  EXPECT_NEAR(cam.projectionMatrix()[0][0], p[1][1], 1e-5f);
}

TEST_F(CameraView, ShakeMovesTheViewNotTheTransform) {
  Camera& cam = AddCamera("Cam", "MainCamera");
  cam.transform().SetLocalPosition({1, 2, 3});
  CameraShake& shake = engine.System<CameraShake>();
  shake.ShakeOnce(2.0f, 10.0f, 0.1f, 0.5f);
  float largest = 0;
  for (int i = 0; i < 12; ++i) {
    engine.Frame(1 / 60.f);
    // The largest offset over 0.2 seconds is kept, since a shake may pass near its centre in any
    // one frame.
    largest = std::max(largest, Distance(cam.viewPosition(), Vec3(1, 2, 3)));
    EXPECT_EQ(cam.transform().position(), Vec3(1, 2, 3));
  }
  EXPECT_GT(largest, 0.05f);
  Frames(40);  // past fade-in and fade-out
  EXPECT_EQ(shake.shakeCount(), 0u);
  EXPECT_EQ(cam.viewPosition(), Vec3(1, 2, 3));
}

// A shake asked for while the system is off starts nothing, and a new one works as soon as it is
// on again.
TEST_F(CameraView, DisabledShakeStartsNothing) {
  Camera& cam = AddCamera("Cam", "MainCamera");
  CameraShake& shake = engine.System<CameraShake>();
  shake.SetEnabled(false);
  shake.ShakeOnce(2.0f, 10.0f, 0.1f, 0.5f);
  Frames(5);
  EXPECT_EQ(shake.shakeCount(), 0u);
  EXPECT_EQ(cam.viewPosition(), Vec3(0));
  shake.SetEnabled(true);
  shake.ShakeOnce(2.0f, 10.0f, 0.1f, 0.5f);
  Frames(5);
  EXPECT_NE(cam.viewPosition(), Vec3(0));
}

TEST_F(CameraView, ImagePassesEndWithTheirOwner) {
  Camera& cam = AddCamera("Cam");
  GameObject& fog = engine.scene().CreateObject("Fog");
  Component& owner = *fog.AddComponent<Camera>();  // any component will do as an owner
  int calls = 0;
  cam.AddImagePass(owner, [&]() -> Material* {
    ++calls;
    return nullptr;
  });
  // The passes are called by hand, so the count does not depend on a frame being drawn.
  for (auto& pass : cam.imagePasses()) pass();
  EXPECT_EQ(calls, 1);
  engine.scene().Destroy(fog);
  Frames(1);
  EXPECT_TRUE(cam.imagePasses().empty());
}

}  // namespace
}  // namespace engine
