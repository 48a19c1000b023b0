// The game camera as a player sees it: zooms that arrive on time, a follow that sticks to its
// mount, camera shows that take the view away and bring it back, and the small followers.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/CameraShake.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "game/core/GameManager.h"
#include "game/player/AttachCamera.h"
#include "game/player/Billboard.h"
#include "game/player/CameraFollow.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "support/Stepping.h"

using engine::Vec3;

namespace {

// Conditions are looked at between frames, so a measured time can be off by a frame or so; the
// tolerances on times below are therefore multiples of this step.
constexpr float kFrame = support::kFrameSeconds;

// The player stands at the origin with its camera mount behind and above it; the camera
// starts on its own, at the mount.
const char* kWorld = R"({
  "objects": [
    {"name": "Hub", "components": [{"type": "GameManager", "player": "Player"}]},
    {"name": "Player", "tag": "Player", "components": [
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "Player", "controller": "Player"},
      {"type": "PlayerController", "cameraPole": "Player/Pole"}],
     "children": [{"name": "Pole", "position": [0, 1.5, 0],
                   "children": [{"name": "Mount", "position": [0, 1, -4]}]}]},
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2.5, -4], "components": [
      {"type": "Camera", "fieldOfView": 73},
      {"type": "AttachCamera", "target": "Player/Pole/Mount", "speed": -1}]},
    {"name": "Well", "position": [20, 0, 30]}
  ]
})";

// Each test gets its own engine loaded with kWorld, so frame counts and game time start afresh.
// The raw pointers are borrowed from the loaded scene and own nothing; they are only filled once
// SetUp has loaded it.
class CameraTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::LoadSceneJson(engine, engine::Json::parse(kWorld), "world.json");
    camera = engine.scene().Find("Main Camera")->GetComponent<AttachCamera>();
    controller = engine.scene().Find("Player")->GetComponent<PlayerController>();
    mount = engine.scene().Find("Player/Pole/Mount");
    well = engine.scene().Find("Well");
    // The world JSON gives AttachCamera neither a camera nor an offset, yet tests read both in
    // their first lines. This frame lets the component fill them in, and it counts toward the
    // frame numbers used with RunToFrame.
    engine.Frame(kFrame);
  }

  double Now() { return engine.clock().time; }
  void Seconds(double seconds) { support::StepSeconds(engine, seconds); }
  // Runs until the condition holds, at most `limit` seconds; the game time it took.
  template <class F>
  double Until(F condition, double limit = 10) {
    return support::StepUntil(engine, condition, limit);
  }
  void RunToFrame(uint64_t frame) { support::StepToFrame(engine, frame); }
  Vec3 CameraPosition() { return camera->transform().position(); }
  // Returned by reference so that a test can set the starting angle and then watch the same live
  // value change.
  float& FieldOfView() { return camera->camera->fieldOfView; }

  engine::Engine engine;
  AttachCamera* camera = nullptr;
  PlayerController* controller = nullptr;
  engine::GameObject* mount = nullptr;
  engine::GameObject* well = nullptr;
};

TEST_F(CameraTest, StartsFollowingTheMountAtItsOffsetPlusALift) {
  EXPECT_EQ(camera->camera.Get(), engine::Camera::main());
  // The mount's world position is 0 + 1.5 + 1 = 2.5 up and 4 back, exactly where the camera
  // starts, so the scene itself contributes a zero offset. The 0.2 sideways and 0.5 up are added
  // by the component.
  EXPECT_NEAR(camera->difference.x, 0.2f, 1e-5f);
  EXPECT_NEAR(camera->difference.y, 0.5f, 1e-5f);
  EXPECT_NEAR(camera->difference.z, 0.0f, 1e-5f);
  Seconds(0.1);
  EXPECT_NEAR(glm::distance(CameraPosition(), mount->transform().position() + camera->difference),
              0, 1e-5f);
}

// One zoom run. The last 0.3 degrees are jumped, not travelled: 73 to 64 is 9 degrees, so 8.7 at
// 4.75 a second takes about 1.83 s, while the way out at 6.5 a second takes about 1.34 s.
struct ZoomCase {
  const char* name;
  float from;
  bool in;  // ZoomIn, else ZoomOut
  float to;
  double seconds;  // (distance - 0.3) / rate
};

TEST_F(CameraTest, ZoomsArriveExactlyOnTheirFieldOfViewInTime) {
  const ZoomCase cases[] = {
      {"in from 73", 73, true, 64, 8.7 / 4.75},
      {"out from 64", 64, false, 73, 8.7 / 6.5},
      {"in from 60 widens", 60, true, 64, 3.7 / 4.75},
      {"in from within 0.3 snaps", 64.25f, true, 64, 0},
      {"out from within 0.3 snaps", 72.8f, false, 73, 0},
  };
  for (const ZoomCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set directly, so a case does not depend on where the previous one ended.
    FieldOfView() = c.from;
    if (c.in)
      camera->ZoomIn();
    else
      camera->ZoomOut();
    // Exact equality is intended: the zoom has to land on the end value itself. One that merely
    // came close would run into the 10 second limit and fail the time check below.
    double took = Until([&] { return FieldOfView() == c.to; });
    EXPECT_NEAR(took, c.seconds, 2.5 * kFrame);
    Seconds(0.5);
    EXPECT_EQ(FieldOfView(), c.to) << "the zoom ends where it arrived";
  }
}

TEST_F(CameraTest, ALongFrameDoesNotCarryTheZoomPastItsEnd) {
  FieldOfView() = 65;
  camera->ZoomIn();
  // The step would take 65 down to about 63.42, which is 0.58 past the end and so outside the 0.3
  // snapping range. A zoom that only tested for being near 64 would miss it and carry on.
  engine.Frame(1 / 3.f);  // a hitch: one step of 1.58 degrees
  engine.Frame(kFrame);
  EXPECT_EQ(FieldOfView(), 64);
  Seconds(1);
  EXPECT_EQ(FieldOfView(), 64);
}

TEST_F(CameraTest, ASpeedOfMinusOneGluesTheCameraToItsTargetAndSmoothingLags) {
  // The player is teleported far away: glued, the camera is there at the next physics step.
  controller->transform().SetPosition({50, 0, 50});
  // Long enough to include a physics step, which is when the follow moves the camera.
  Seconds(0.05);
  Vec3 goal = mount->transform().position() + camera->difference;
  EXPECT_NEAR(glm::distance(CameraPosition(), goal), 0, 1e-4f);

  camera->speed = 0.5f;
  controller->transform().SetPosition({0, 0, 0});
  Seconds(0.1);
  // Worked out again because the mount moved with the player. The player then stays put, so this
  // goal still holds for the check five seconds later.
  goal = mount->transform().position() + camera->difference;
  // The jump back is about 70.7 units, so a gap above 10 after a tenth of a second shows smoothing
  // without depending on its exact curve.
  float lag = glm::distance(CameraPosition(), goal);
  EXPECT_GT(lag, 10) << "a smoothed camera trails behind";
  Seconds(5);
  EXPECT_NEAR(glm::distance(CameraPosition(), goal), 0, 0.05f) << "and catches up";
}

TEST_F(CameraTest, DiactivateStopsTheFollowAQuarterSecondLater) {
  camera->Diactivate();
  // The checks at 0.2 s and 0.3 s bracket the quarter second delay.
  Seconds(0.2);
  EXPECT_TRUE(camera->isActive);
  Seconds(0.1);
  EXPECT_FALSE(camera->isActive);
  Vec3 before = CameraPosition();
  controller->transform().SetPosition({10, 0, 0});
  Seconds(0.2);
  EXPECT_EQ(CameraPosition(), before);
}

TEST_F(CameraTest, ShowTowardATransformIsIgnoredBeforeFrame150AndShakesGoOn) {
  auto& shake = engine::CameraShake::Main();
  // The last frame on which a show toward a transform is still refused.
  RunToFrame(149);
  camera->Show(well->transform());
  camera->ShowWithDelay(well->transform());
  shake.ShakeOnce(1, 5, 0.1f, 0.5f);
  EXPECT_TRUE(shake.enabled());
  EXPECT_EQ(shake.shakeCount(), 1u);
  // Had either call been accepted, it would be in full swing now: they freeze the player after
  // 0.285 s and 0.6 s and last more than 4 s. An active controller therefore proves that neither
  // began.
  Seconds(1.5);
  EXPECT_TRUE(controller->isActive);
  EXPECT_TRUE(camera->isActive);
  EXPECT_EQ(camera->transform().parent(), nullptr);
  EXPECT_NEAR(glm::distance(CameraPosition(), mount->transform().position() + camera->difference),
              0, 1e-4f)
      << "no show started";

  // From frame 150 on the show runs, and its shake switch goes off until it ends.
  camera->Show(well->transform());
  // The switch goes off within the call itself, well before the controller is frozen 0.285 s
  // later.
  EXPECT_FALSE(shake.enabled());
  shake.ShakeOnce(1, 5, 0.1f, 0.5f);
  EXPECT_EQ(shake.shakeCount(), 0u) << "the earlier shake has faded and no new one starts";
  // This show lasts 0.57 + 2.2 + 0.1 + 1.53 = 4.4 s, so it is over by now.
  Seconds(5);
  EXPECT_TRUE(shake.enabled());
}

// One way of starting a show. Both times are seconds counted from the call, so endsAt includes any
// wait before the freeze.
struct ShowCase {
  const char* name;
  std::function<void(AttachCamera&, engine::Transform&)> start;
  double frozenAt;  // the controller stops
  double endsAt;    // the camera is back and follows again
};

TEST_F(CameraTest, ShowsFreezeThePlayerGlideOutHoldAndComeBackOnTime) {
  // The opening wait counts twice in the total, once before the freeze and once after it. The ends
  // come to 4.3, 4.65, 4.4 and 4.85 s.
  const ShowCase cases[] = {
      {"point", [](AttachCamera& c, engine::Transform& t) { c.Show(t.position()); }, 0, 4.3},
      {"point after a wait",
       [](AttachCamera& c, engine::Transform& t) { c.Show(t.position(), true, 0.5f); }, 0.5,
       0.5 + 0.5 + 2.35 + 0.1 + 1.2},
      {"transform", [](AttachCamera& c, engine::Transform& t) { c.Show(t); }, 0.285,
       0.285 * 2 + 2.2 + 0.1 + 1.53},
      {"transform with delay", [](AttachCamera& c, engine::Transform& t) { c.ShowWithDelay(t); },
       0.6, 0.6 * 2 + 2.35 + 0.1 + 1.2},
  };
  // The two transform cases would be ignored any earlier.
  RunToFrame(150);
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.name);
    Vec3 home = CameraPosition();
    const double called = Now();
    c.start(*camera, well->transform());
    EXPECT_NEAR(Until([&] { return !controller->isActive; }), c.frozenAt, 1.5 * kFrame);
    EXPECT_FALSE(camera->isActive);
    EXPECT_EQ(camera->transform().parent(), nullptr) << "the camera leaves the player";

    // Out at the point, seen from half again as far as the camera stood from the mount.
    Vec3 out = well->transform().position() + camera->difference * 1.5f - engine::vec3::up;
    // With the offset (0.2, 0.5, 0) and the well at (20, 0, 30), the expected spot is (20.3,
    // -0.25, 30).
    bool heldAtPoint = false;
    // The condition doubles as a probe run between frames: it notes whether the camera ever
    // reached the spot, and ends the wait only when the controller is released.
    Until([&] {
      if (controller->isActive) return true;
      heldAtPoint |= glm::distance(CameraPosition(), out) < 0.01f;
      return false;
    });
    EXPECT_TRUE(heldAtPoint);
    EXPECT_NEAR(Now() - called, c.endsAt, 2.5 * kFrame);
    EXPECT_TRUE(camera->isActive);
    EXPECT_EQ(camera->transform().parent(), &mount->transform()) << "back on the mount";
    EXPECT_TRUE(engine::CameraShake::Main().enabled());
    EXPECT_NEAR(glm::distance(CameraPosition(), home), 0, 0.05f) << "where it left";
    // The show leaves the camera parented to the mount; this returns it to the top level, as the
    // scene has it, for the next case.
    camera->transform().SetParent(nullptr, true);
  }
}

TEST_F(CameraTest, TwoShowsAtOnceBothRunAndEachReleasesThePlayerAtItsEnd) {
  RunToFrame(150);
  camera->Show(well->transform().position());
  Seconds(1);
  camera->Show(well->transform().position());
  // Now 4.4 s after the first call: the first show ended at 4.3 s, the second runs until 5.3 s.
  Seconds(3.4);
  EXPECT_TRUE(controller->isActive) << "the first show has ended";
  // Cleared by hand, because the first show already released the player; otherwise the second
  // release could not be told apart from it.
  controller->isActive = false;
  Seconds(1);
  EXPECT_TRUE(controller->isActive) << "so has the second";
}

TEST_F(CameraTest, AfterTwoOverlappingShowsTheCameraFollowsAtItsOffsetFromBefore) {
  RunToFrame(150);
  const Vec3 offset = camera->difference;
  camera->Show(well->transform().position());
  Seconds(1);  // the first show is gliding out
  // The camera is now between mount and well, so an offset measured from its present position
  // would be wrong and would stay wrong after both shows.
  camera->Show(well->transform().position());
  Seconds(6);
  ASSERT_TRUE(camera->isActive);
  EXPECT_NEAR(glm::distance(camera->difference, offset), 0, 1e-4f);
  EXPECT_NEAR(glm::distance(CameraPosition(), mount->transform().position() + offset), 0, 1e-4f);

  // And a show started after both have ended is seen from there too.
  camera->Show(well->transform().position());
  // Falls within the hold at the point, before the glide home.
  Seconds(2.5);
  Vec3 out = well->transform().position() + offset * 1.5f - engine::vec3::up;
  EXPECT_NEAR(glm::distance(CameraPosition(), out), 0, 0.01f);
}

TEST(ShippedWorldCameraTest, TheMainCameraRidesTheCameraMountAndFollowsTheRunningPlayer) {
  engine::Engine engine;
  engine.assetsDirectory = LR_SOURCE_DIR "/assets";
  engine::LoadScene(engine, "scenes/world.json");
  // Components need their first frame before GameManager::instance and the references reached
  // through it are read.
  engine.Frame(kFrame);
  PlayerController* controller = GameManager::instance->player->controller.Get();
  // The order matters: each test guards the next, and GetChild(0) below needs at least one child.
  ASSERT_TRUE(controller && controller->cameraPole && controller->cameraPole->childCount() > 0);
  engine::Transform* mount = controller->cameraPole->GetChild(0);
  auto* camera = engine::Camera::main()->GetComponent<AttachCamera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->target.Get(), mount);
  EXPECT_EQ(camera->transform().parent(), mount) << "shows re-attach it there too";

  // Push the joystick forward for a second: the player runs and the camera keeps its place.
  Vec3 start = controller->transform().position();
  // The stick is never released, which is why the player runs again after the show without another
  // push.
  engine.scene().FindObjectOfType<engine::Joystick>()->SetDirection({0, 1});
  support::StepFrames(engine, 60);
  EXPECT_GT(glm::distance(controller->transform().position(), start), 2);
  EXPECT_NEAR(glm::distance(camera->transform().position(), mount->position() + camera->difference),
              0, 0.05f);

  // A show toward the shed: the controller stands down until it ends, then runs again.
  camera->Show(engine.scene().Find("Shed Roof")->transform().position());
  // At 60 frames a second this is about 3.3 s into a 4.3 s show; the 90 frames further down bring
  // it to about 4.8 s, past the end.
  support::StepFrames(engine, 200);
  EXPECT_FALSE(controller->isActive);
  EXPECT_EQ(camera->transform().parent(), nullptr);
  support::StepFrames(engine, 90);
  EXPECT_TRUE(controller->isActive);
  Vec3 before = controller->transform().position();
  support::StepFrames(engine, 30);
  EXPECT_GT(glm::distance(controller->transform().position(), before), 1) << "running again";
  EXPECT_EQ(camera->transform().parent(), mount);
}

TEST(CameraFollowTest, KeepsItsStartingOffsetAndClosesAShareOfTheGapEachStep) {
  engine::Engine engine;
  engine::Scene& scene = engine.scene();
  engine::GameObject& target = scene.CreateObject("Target");
  engine::GameObject& bar = scene.CreateObject("Bar");
  bar.transform().SetLocalPosition({0, 2, 0});
  auto* follow = bar.AddComponent<CameraFollow>();
  // Set before the first frame, since that is when the starting offset is taken from the two
  // positions.
  follow->target = target.transform();
  follow->smoothSpeed = 0.5f;
  engine.Frame(0.02f);
  EXPECT_EQ(follow->offset, Vec3(0, 2, 0));

  target.transform().SetLocalPosition({8, 0, 0});
  engine.Frame(0.02f);  // one physics step: half the way
  EXPECT_NEAR(bar.transform().position().x, 4, 1e-4f);
  // Each step halves what is left, so the remaining 4 units drop below the tolerance after 12
  // steps (4 / 4096); 40 leaves ample room.
  support::StepFrames(engine, 40, 0.02f);
  EXPECT_NEAR(glm::distance(bar.transform().position(), Vec3(8, 2, 0)), 0, 1e-3f);
}

TEST(BillboardTest, FacesTheWayTheMainCameraFaces) {
  engine::Engine engine;
  engine::Scene& scene = engine.scene();
  engine::GameObject& cam = scene.CreateObject("Camera");
  cam.tag = "MainCamera";
  cam.AddComponent<engine::Camera>();
  cam.transform().SetEulerAngles({30, 120, 0});
  engine::GameObject& label = scene.CreateObject("Label");
  // Placed off the camera's axis, so a label that turned to look at the camera, instead of copying
  // its orientation, would fail.
  label.transform().SetLocalPosition({5, 1, 5});
  label.AddComponent<Billboard>();
  engine.Frame(kFrame);
  EXPECT_NEAR(glm::distance(label.transform().forward(), cam.transform().forward()), 0, 1e-4f);
  // Forward alone leaves the roll open; up settles it.
  EXPECT_NEAR(glm::distance(label.transform().up(), cam.transform().up()), 0, 1e-4f);

  // A second pose shows that the label keeps following after its first frame.
  cam.transform().SetEulerAngles({0, -45, 10});
  engine.Frame(kFrame);
  EXPECT_NEAR(glm::distance(label.transform().forward(), cam.transform().forward()), 0, 1e-4f);
}

}  // namespace
