// The two thumbs: which finger moves and which looks, turning by the look finger, the look
// field's measure and the fire button.

#include "MovementWorld.h"
#include "game/player/ButtonPressed.h"

namespace movement {
namespace {

TEST_F(MovementTest, OnAScreen1081PixelsWideTheMiddlePixelBelongsToTheRightHalf) {
  screen = {1081, 600};
  Load();
  EXPECT_EQ(player->halfScreenWidth, 540);
  EXPECT_EQ(player->leftFingerId, -1);
  EXPECT_EQ(player->rightFingerId, -1);

  input.BeginTouch(3, {540, 300});  // right half, but off the look field (from 540.5 on)
  Frame();
  EXPECT_EQ(player->leftFingerId, -1);
  EXPECT_EQ(player->rightFingerId, -1) << "a touch off the look field is never tracked";

  input.BeginTouch(4, {539.9f, 300});
  Frame();
  EXPECT_EQ(player->leftFingerId, 4);
}

TEST_F(MovementTest, OfTwoTouchesBeganTogetherOnTheLeftTheSecondLooksOnlyOnTheLookField) {
  struct Case {
    Vec2 second;
    int rightFinger;
  } cases[] = {{{700, 500}, 2}, {{400, 500}, -1}};
  for (const Case& c : cases) {
    // The look field reaches into the left half here, from a quarter of the width on.
    engine::Json world = engine::Json::parse(kWorld);
    world["objects"][3]["children"][0]["components"][0]["anchorMin"] = {0.25, 0};
    engine.ResetScene();
    Load(world);

    input.BeginTouch(1, {300, 500});
    input.BeginTouch(2, c.second);
    Frame();
    EXPECT_EQ(player->leftFingerId, 1) << "the first in list order moves";
    EXPECT_EQ(player->rightFingerId, c.rightFinger) << c.second.x;
    input.EndTouch(1);
    input.EndTouch(2);
    Frame(2);
  }
}

TEST_F(MovementTest, LiftingTheMovementFingerClearsIsMovingAtOnceEvenWithATarget) {
  Load();
  Push({0, 120});
  Frame(5);
  ASSERT_TRUE(player->isMoving);
  // A held target leaves isMoving to the fingers.
  player->weaponReady = true;
  player->target = player->forwardObject;
  Frame(3);
  EXPECT_TRUE(player->isMoving);
  Lift();
  EXPECT_FALSE(player->isMoving);
  EXPECT_EQ(player->leftFingerId, -1);
}

TEST_F(MovementTest, TheLookFingerTurnsTheRootAndTheCameraWhileTheStandingModelKeepsItsFacing) {
  Load();
  float turned = 0;  // what the look finger asked for, frame by frame
  auto frame = [&] {
    Frame();
    if (player->rightFingerId != -1) turned += player->lookInput.x;
  };
  input.BeginTouch(1, kLookSpot);
  frame();
  ASSERT_EQ(player->rightFingerId, 1);
  for (int i = 1; i <= 30; ++i) {
    input.MoveTouch(1, kLookSpot + Vec2(10 * i, 0));
    frame();
  }
  for (int i = 0; i < 10; ++i) frame();  // held still
  EXPECT_NEAR(turned, 30, 1.5f) << "300 pixels at 6 degrees per pixel per second, 60 frames/s";
  EXPECT_NEAR(Heading(player->transform()), turned, 0.01f);
  EXPECT_NEAR(Heading(*player->cameraPole), turned, 0.01f) << "the camera pivot turns along";
  EXPECT_NEAR(Heading(*graphics), 0, 0.01f) << "standing, the model keeps its facing";
  EXPECT_EQ(player->lookInput, Vec2(0, 0)) << "a finger held still asks for nothing";

  input.EndTouch(1);
  frame();
  EXPECT_EQ(player->rightFingerId, -1);
  player->lookInput = {50, 0};  // left over: without a look finger it turns nothing
  Frame(10);
  EXPECT_NEAR(Heading(player->transform()), turned, 0.01f);
}

struct DragCase {
  const char* name;
  int steps;        // moves of 10 pixels to the right
  int framesApart;  // frames from one move to the next
  float degrees;    // 0.1 a pixel: 6 degrees per pixel per second at 60 frames a second
};

// The look field measures a frame's drag in that frame's update, and the controller turns
// by it in the same frame, though the player stands before the HUD in the scene.
TEST_F(MovementTest, TheViewTurnsByEveryPixelOfTheLookDrag) {
  const DragCase cases[] = {
      {"a steady drag of 240 pixels", 24, 1, 24},
      {"a slow drag of 60 pixels, moving every other frame", 6, 2, 6},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine.ResetScene();
    Load();
    input.BeginTouch(1, kLookSpot);
    Frame();
    ASSERT_EQ(player->rightFingerId, 1);
    for (int i = 1; i <= c.steps; ++i) {
      input.MoveTouch(1, kLookSpot + Vec2(10 * i, 0));
      Frame(c.framesApart);
    }
    Frame(10);  // held still
    EXPECT_NEAR(Heading(player->transform()), c.degrees, 0.01f);
    input.EndTouch(1);
    Frame();
  }
}

TEST_F(MovementTest, AFingerLaidStillOnTheLookFieldAfterAFlickDoesNotTurnTheView) {
  Load();
  // A flick: the finger leaves the glass while still moving.
  input.BeginTouch(1, kLookSpot);
  Frame();
  for (int i = 1; i <= 4; ++i) {
    input.MoveTouch(1, kLookSpot + Vec2(60 * i, 0));
    Frame();
  }
  input.EndTouch(1);
  Frame();
  ASSERT_EQ(player->rightFingerId, -1);
  const float heading = Heading(player->transform());
  ASSERT_GT(heading, 10) << "the flick turned the view";

  input.BeginTouch(2, kLookSpot);
  Frame();
  ASSERT_EQ(player->rightFingerId, 2);
  Frame(10);
  EXPECT_NEAR(Heading(player->transform()), heading, 1e-3f) << "a still finger turns nothing";
}

TEST_F(MovementTest, RunningTheModelTurnsWithTheRoot) {
  Load();
  Push({0, 100});
  Frame(20);
  ASSERT_TRUE(player->isMoving);
  float turned = 0;
  input.BeginTouch(1, kLookSpot);
  Frame();
  for (int i = 1; i <= 40; ++i) {
    input.MoveTouch(1, kLookSpot - Vec2(5 * i, 0));
    Frame();
    if (player->rightFingerId != -1) turned += player->lookInput.x;
  }
  Frame(30);
  EXPECT_LT(turned, -15) << "a drag to the left turns left";
  EXPECT_NEAR(Heading(player->transform()), turned, 0.01f);
  EXPECT_NEAR(Heading(*graphics), turned, 1) << "the running model faces the root's forward";
  Vec3 run = glm::normalize(Flat(Velocity()));
  EXPECT_NEAR(glm::dot(run, player->transform().forward()), 1, 1e-3f);
}

TEST_F(MovementTest, TheLookFieldMeasuresItsOwnFingerAndTheMouseWhenNoTouchHasItsId) {
  Load();
  FixedTouchField& field = *player->touchField;

  // A mouse press (pointer -1): no touch has that id, so the mouse is measured.
  input.SetMouse(kLookSpot, true);
  Frame();
  ASSERT_TRUE(field.Pressed);
  EXPECT_EQ(field.PointerId, -1);
  input.SetMousePosition(kLookSpot + Vec2(12, -3));
  Frame();
  EXPECT_EQ(field.TouchDist, Vec2(12, -3));
  Frame();
  EXPECT_EQ(field.TouchDist, Vec2(0, 0));
  input.SetMouse(kLookSpot + Vec2(12, -3), false);
  Frame();
  EXPECT_FALSE(field.Pressed);

  // Thumbs: 0 on the joystick, 1 on the look field. The movement thumb lifts and lands
  // again, so the look finger is first in the touch list and the new thumb second: the field
  // still follows finger 1, not whatever sits at index 1.
  Push({0, 60}, 0);
  input.BeginTouch(1, kLookSpot);
  Frame();
  Lift(0);
  Push({40, 0}, 0);
  ASSERT_EQ(input.GetTouch(0).fingerId, 1);
  const float heading = Heading(player->transform());
  for (int i = 1; i <= 5; ++i) {
    input.MoveTouch(0, kStick + Vec2(40, 10 * i));
    Frame();
    EXPECT_EQ(field.TouchDist, Vec2(0, 0)) << "the look finger has not moved";
  }
  EXPECT_NEAR(Heading(player->transform()), heading, 1e-3f) << "and the view did not jump";
  input.MoveTouch(1, kLookSpot + Vec2(8, 0));
  Frame();
  EXPECT_EQ(field.TouchDist, Vec2(8, 0));
}

TEST_F(MovementTest, HoldingTheFireButtonShootsAtThePointAhead) {
  Load();
  input.BeginTouch(5, kFireSpot);
  Frame();
  EXPECT_TRUE(player->isShooting);
  EXPECT_EQ(player->target, player->forwardObject) << "nothing in reach: the point ahead";
  EXPECT_EQ(player->rightFingerId, -1) << "the button is not the look field";
  Frame();
  EXPECT_TRUE(anim->GetBool("hasTarget"));

  input.EndTouch(5);
  Frame();
  EXPECT_FALSE(player->isShooting);
  Frame();
  EXPECT_FALSE(anim->GetBool("hasTarget"));
}

}  // namespace
}  // namespace movement
