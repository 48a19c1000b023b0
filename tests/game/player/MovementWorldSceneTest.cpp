// The shipped world's player runs, rolls and jumps from the HUD's controls.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ShippedWorld.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"

namespace {

using engine::Vec2;

using ShippedWorldMovementTest = ShippedWorld;

// These tests drive the shipped scene with fingers on its HUD and check where the player's feet
// end up and whether it is falling. A run begins with a touch on the joystick's spot, one frame
// with the finger still, then a move of 60 pixels that is held while frames pass. Some tests first
// place the body elsewhere, and from there on the physics and the controller do the rest. The feet
// rest at about 0.03 above the ground, the height the other checks build on.
TEST_F(ShippedWorldMovementTest, TheJoystickRunsThePlayerOverTheGround) {
  // The scene's references are checked first, since the test reads through them further on and a
  // null one would crash it instead of failing it.
  ASSERT_TRUE(controller->rb && controller->anim && controller->collider && controller->backFix);
  const engine::Vec3 start = controller->transform().position();
  EXPECT_NEAR(start.y, 0.03f, 0.02f) << "resting on the ground";
  const Vec2 stick = Spot("Canvas/Joystick");
  input.BeginTouch(0, stick);
  engine.Frame(1 / 60.f);
  input.MoveTouch(0, stick + Vec2(0, -60));  // back, toward -Z
  Seconds(1);
  const engine::Vec3 now = controller->transform().position();
  // One second at speed 5, with 0.3 to spare for the frames in which the run begins and ends.
  EXPECT_NEAR(start.z - now.z, 5, 0.3f);
  EXPECT_NEAR(now.y, start.y, 0.02f);
  EXPECT_FALSE(controller->isFalling);
  EXPECT_EQ(controller->anim->GetCurrentStateInfo(0).name, "Run");
  input.EndTouch(0);
  engine.Frame(1 / 60.f);
}

TEST_F(ShippedWorldMovementTest, UpTheStepOntoTheLedgeAndOffItsFarEdge) {
  // The body is set down in front of the step, already at resting height, so no fall precedes the
  // run.
  controller->rb->SetPosition({6, 0.03f, 4});
  const Vec2 stick = Spot("Canvas/Joystick");
  input.BeginTouch(0, stick);
  engine.Frame(1 / 60.f);
  input.MoveTouch(0, stick + Vec2(0, 60));
  float highest = 0;
  bool leapt = false;
  // Four seconds at speed 5 make about 20 units, from z = 4 to about 24, which leaves room beyond
  // the z = 16 asked for below.
  for (int frame = 0; frame < 4 * 60; ++frame) {
    engine.Frame(1 / 60.f);
    const engine::Vec3 feet = controller->transform().position();
    // Once set, this stays set, so a fall that is over by the last frame still counts.
    leapt = leapt || controller->isFalling;
    // Heights count only until the first fall, so nothing that happens in the air can pass for the
    // height of the ledge. The expected 0.63 is two steps of 0.3 plus the resting 0.03.
    if (!leapt) highest = std::max(highest, feet.y);
  }
  EXPECT_NEAR(highest, 0.63f, 0.05f) << "up on the ledge, two steps high";
  EXPECT_TRUE(leapt) << "off its far edge";
  EXPECT_FALSE(controller->isFalling) << "and down on the ground again";
  EXPECT_GT(controller->transform().position().z, 16);
  EXPECT_NEAR(controller->transform().position().y, 0.03f, 0.02f);
}

TEST_F(ShippedWorldMovementTest, AfterAThreeMetreDropThePlayerRunsOnTheGroundNotInIt) {
  controller->rb->SetPosition({0, 3.03f, -5});
  // The body was moved into the air rather than having run off an edge, so the falling state is
  // set by hand to match.
  controller->isFalling = true;
  Seconds(1.5);
  // Without a landing the run below would prove nothing, so the test ends here if the player still
  // falls.
  ASSERT_FALSE(controller->isFalling);
  const Vec2 stick = Spot("Canvas/Joystick");
  input.BeginTouch(0, stick);
  engine.Frame(1 / 60.f);
  input.MoveTouch(0, stick + Vec2(0, -60));
  Seconds(1);
  EXPECT_NEAR(controller->transform().position().y, 0.03f, 0.02f);
  input.EndTouch(0);
  Seconds(0.5);
  // The height is checked a second time after the release, so standing is covered as well as
  // running.
  EXPECT_NEAR(controller->transform().position().y, 0.03f, 0.02f);
}

// The player stands before the HUD: the look field must still measure a frame's drag before
// the controller turns by it.
TEST_F(ShippedWorldMovementTest, ADragOnTheLookFieldTurnsTheViewByEveryPixel) {
  const Vec2 spot = Spot("Canvas/Look Field");
  // A compass angle: 0 along +Z and 90 along +X. It jumps at 180, so subtracting two readings
  // works only for a turn that does not cross it.
  auto heading = [&] {
    const engine::Vec3 f = controller->transform().forward();
    return std::atan2(f.x, f.z) * engine::kRad2Deg;
  };
  const float start = heading();
  input.BeginTouch(1, spot);
  engine.Frame(1 / 60.f);
  // 24 moves of 10 pixels are 240 pixels in all, and the expected 24 degrees make that a tenth of
  // a degree per pixel. One lost frame would cost a whole degree, a hundred times the tolerance.
  for (int i = 1; i <= 24; ++i) {
    input.MoveTouch(1, spot + Vec2(10 * i, 0));
    engine.Frame(1 / 60.f);
  }
  Seconds(0.2);
  EXPECT_NEAR(heading() - start, 24, 0.01f);
}

// The parameter is the heading of the run in degrees, about the vertical axis.
class ShippedWorldEdgeTest : public ShippedWorld, public ::testing::WithParamInterface<float> {};

TEST_P(ShippedWorldEdgeTest, RunningToTheEdgeOfTheWorldThePlayerIsHeldOnTheGround) {
  // 130 out from the start along a road out of town toward the level's rim (at 150), facing
  // outward, then a run of 8 s straight on.
  controller->transform().SetEulerAngles({0, GetParam(), 0});
  // The rotation has to come first, because the starting point is taken from the new forward:
  // heading 90 starts at (130, 0.03, 0).
  controller->rb->SetPosition(controller->transform().forward() * 130.f + engine::Vec3(0, 0.03f, 0));
  const Vec2 stick = Spot("Canvas/Joystick");
  input.BeginTouch(0, stick);
  engine.Frame(1 / 60.f);
  input.MoveTouch(0, stick + Vec2(0, 60));
  // Starts well above the feet's 0.03, so the first frame already replaces it.
  float lowest = 1;
  // Eight seconds at speed 5 would cover 40 units and end at 170, so a player who stops short of
  // 150 was held there.
  for (int frame = 0; frame < 8 * 60; ++frame) {
    engine.Frame(1 / 60.f);
    lowest = std::min(lowest, controller->transform().position().y);
  }
  const engine::Vec3 feet = controller->transform().position();
  EXPECT_GT(lowest, 0) << "it never left the ground";
  // The larger of the two distances is the one along the run, so the same check serves all four
  // headings.
  EXPECT_GT(std::max(std::abs(feet.x), std::abs(feet.z)), 145) << "it ran to the edge";
  EXPECT_LT(std::max(std::abs(feet.x), std::abs(feet.z)), 150) << "and was held there";
  EXPECT_FALSE(controller->isFalling);
}

INSTANTIATE_TEST_SUITE_P(Headings, ShippedWorldEdgeTest,
                         ::testing::Values(0.f, 90.f, 180.f, 270.f));

TEST_F(ShippedWorldMovementTest, TheRollAndJumpButtonsPlayTheirMoves) {
  Tap("Canvas/Roll Button", 1);
  Seconds(0.1);
  EXPECT_TRUE(controller->isRolling);
  // Leaves the roll time to finish, so the jump is not asked for in the middle of it.
  Seconds(1);
  Tap("Canvas/Jump Button", 2);
  Seconds(0.2);
  EXPECT_TRUE(controller->isFalling);
  // A fifth of a second after the tap it is still on the way up, which tells a jump from a mere
  // fall.
  EXPECT_GT(controller->rb->velocity().y, 0);
  Seconds(2);
  EXPECT_FALSE(controller->isFalling) << "landed again";
}

}  // namespace
