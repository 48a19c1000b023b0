// Running on the ground: full speed in the joystick's direction, the model turning toward the
// run, stepping up a step and keeping to the ground.

#include "MovementWorld.h"
#include "engine/platform/KeyValueStore.h"

namespace movement {
namespace {

// Each test loads the small flat world, sometimes after editing its JSON, then steers the player
// through the joystick and reads back velocity, feet height, model heading and animator state.
// Changes to the world or the store have to come before Load, which builds the scene and runs the
// first frame. The helper here compares vectors by the distance between them, so one tolerance
// covers all three axes and a failure prints the actual vector.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(glm::distance(actual, expected), 0, tolerance)
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST_F(MovementTest, RunsAtFullSpeedInTheJoysticksDirectionWhateverTheHandleOffset) {
  Load();
  // The root has turned a quarter to the right: the joystick steers in its frame.
  player->transform().SetEulerAngles({0, 90, 0});
  engine::RectTransform& handle = *player->joystick;
  struct Case {
    Vec2 handle;
    Vec3 velocity;
  } cases[] = {
      {{3, 4}, Vec3(0.8f, 0, -0.6f) * 5.0f},
      {{30, 40}, Vec3(0.8f, 0, -0.6f) * 5.0f},  // ten times further, the same speed
      {{0, 150}, {5, 0, 0}},                    // up is the root's forward
      {{-1, 0}, {0, 0, 5}},                     // left is the root's left
  };
  for (const Case& c : cases) {
    // The handle is placed directly, with no finger down, so the offset reaches the controller
    // exactly as listed.
    handle.SetAnchoredPosition(c.handle);
    Frame();
    std::string what = "handle " + std::to_string(c.handle.x) + "," + std::to_string(c.handle.y);
    ExpectNear(Velocity(), c.velocity, 1e-3f, what);
    EXPECT_TRUE(player->isMoving) << what;
    EXPECT_TRUE(anim->GetBool("isRunning")) << what;
    // The last direction keeps the raw handle offset, neither normalised nor turned into the
    // root's frame.
    EXPECT_EQ(player->lastDirection, Vec3(c.handle, 0)) << what;
  }
}

TEST_F(MovementTest, TheThumbOnTheJoystickRunsTheCharacterAndTurnsTheModelTowardTheRun) {
  Load();
  Push({0, 40});  // a small push up
  Seconds(1);
  ExpectNear(Velocity(), {0, 0, 5}, 1e-3f, "forward at full speed");
  EXPECT_GT(Feet().z, 4) << "it covered about 5 units in a second";
  EXPECT_NEAR(Heading(*graphics), 0, 1);

  // The finger is still down from the first push, so this one only moves it and no new touch
  // begins.
  Push({120, 0});  // right
  Seconds(1);
  ExpectNear(Velocity(), {5, 0, 0}, 1e-3f, "to the right");
  EXPECT_NEAR(Heading(*graphics), 90, 1) << "the model turned to face the run";
  EXPECT_EQ(anim->GetCurrentStateInfo(0).name, "Run");

  Lift();
  Frame();
  ExpectNear(Velocity(), {0, 0, 0}, 1e-3f, "released, it stands");
  EXPECT_FALSE(player->isMoving);
  EXPECT_FALSE(anim->GetBool("isRunning"));
  EXPECT_NEAR(Heading(*graphics), 90, 1) << "and keeps its facing";
}

TEST_F(MovementTest, StandingInTheAirItSinksToTheGroundAtStepSmooth) {
  engine::Json world = engine::Json::parse(kWorld);
  // Object 2 is the player; its component 0 is the Rigidbody and component 3 the PlayerController.
  // With gravity off, only the step smoothing can lower the body.
  world["objects"][2]["position"] = {0, 0.3, 0};
  world["objects"][2]["components"][0]["useGravity"] = false;
  world["objects"][2]["components"][3]["stepSmooth"] = 0.6;
  Load(world);
  const float start = Feet().y;
  Frame(10);
  EXPECT_NEAR(Feet().y, start - 10 * 0.6f / 60, 1e-4f) << "0.01 a frame, nothing else";
  EXPECT_EQ(Velocity(), Vec3(0.0f));
  EXPECT_FALSE(player->isMoving);
  EXPECT_FALSE(anim->GetBool("isRunning"));
  Seconds(1);
  EXPECT_LE(Feet().y, 0.1f + 1e-4f);
  // A frame sinks it 0.01, so the first height at or under 0.1 is still above 0.08.
  EXPECT_GT(Feet().y, 0.08f) << "it stops once the ground is within 0.1 below the feet";
}

// Standing still, one ray below the feet answers both questions of a frame: is the ground
// within 0.1 of the feet (else sink at stepSmooth), and is there ground below but none within
// reach ahead (leap).
struct Standing {
  float feet;  // above the ground
  bool sinks, leaps;
};

class StandingTest : public MovementTest, public ::testing::WithParamInterface<Standing> {};

TEST_P(StandingTest, StandingStillTheFeetKeepToTheGroundOrLeapOffIt) {
  const Standing& c = GetParam();
  engine::Json world = engine::Json::parse(kWorld);
  world["objects"][2]["position"] = {0, c.feet, 0};
  world["objects"][2]["components"][0]["useGravity"] = false;
  world["objects"][2]["components"][3]["stepSmooth"] = 0.6;
  Load(world);
  EXPECT_EQ(player->isFalling, c.leaps);
  if (c.leaps) return;
  const float start = Feet().y;
  Frame(10);
  EXPECT_NEAR(Feet().y, c.sinks ? start - 10 * 0.6f / 60 : start, 1e-4f);
  EXPECT_FALSE(player->isFalling);
}

INSTANTIATE_TEST_SUITE_P(Heights, StandingTest,
                         ::testing::Values(Standing{0.03f, false, false},  // on the ground
                                           Standing{0.08f, false, false},  // within 0.1
                                           Standing{0.3f, true, false},
                                           Standing{0.7f, false, true},    // ground, none near
                                           Standing{1.2f, true, false}));  // none within 1

TEST_F(MovementTest, StoredRunningUpgradesRaiseTheRunningSpeed) {
  // The upgrades go into the store before Load, so that they already count in the speed checked
  // right after it: 5 + 0.25 + 0.3 = 5.55.
  engine::Store().SetInt("Running_1", 1);
  engine::Store().SetInt("Running_2", 1);
  Load();
  EXPECT_FLOAT_EQ(player->moveSpeed, 5 + 0.25f + 0.3f);
  Push({0, 100});
  EXPECT_NEAR(Velocity().z, 5.55f, 1e-3f);
}

struct StepRays {
  float lower, higher;
  bool climbs;
};

class StepTest : public MovementTest, public ::testing::WithParamInterface<StepRays> {};

TEST_P(StepTest, StepsUpAStepOnlyWithTheStepRaysAuthoredApart) {
  const StepRays& c = GetParam();
  engine::Json world = engine::Json::parse(kWorld);
  AddBox(world, "Step", "Ground", {0, 0.15f, 7}, {4, 0.3f, 10});  // 0.3 high, from z = 2 on
  world["objects"][2]["components"][3]["stepRayLower"] = c.lower;
  world["objects"][2]["components"][3]["stepRayHigher"] = c.higher;
  world["objects"][2]["components"][3]["stepSmooth"] = 3;
  Load(world);
  Push({0, 100});
  // At speed 5 this is enough for about 7.5 units: past the step's face at z = 2, short of its far
  // end at z = 12.
  Seconds(1.5);
  if (c.climbs) {
    // The step's 0.3 plus the 0.03 at which the feet start above the ground.
    EXPECT_NEAR(Feet().y, 0.33f, 0.03f) << "on top of the step";
    EXPECT_GT(Feet().z, 5);
  } else {
    EXPECT_NEAR(Feet().y, 0.03f, 0.03f) << "held at the foot of the step";
    EXPECT_LT(Feet().z, 2);
  }
  EXPECT_FALSE(player->isFalling);
}

INSTANTIATE_TEST_SUITE_P(Rays, StepTest,
                         ::testing::Values(StepRays{0.0f, 0.5f, true},
                                           StepRays{0.1f, 0.1f, false}));  // the defaults

}  // namespace
}  // namespace movement
