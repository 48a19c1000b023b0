/*
 * Steers a joystick with simulated fingers, keys and the input's stick, and checks two outputs:
 * the direction it reports and where its handle sits. The fixture builds a background with a
 * handle inside it and runs one frame, so the tests start from a laid-out world. Touches go in
 * through UiWorld by finger number and screen position, and a press has to land on the joystick
 * before that finger's moves count. While a finger holds it, the other two sources are ignored.
 */
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "engine/ui/Joystick.h"

namespace engine {
namespace {

using testing::UiWorld;

// A joystick 300 units across with its centre at (200, 200) from the bottom-left corner.
class JoystickTest : public ::testing::Test {
 protected:
  JoystickTest() {
    RectTransform& background = ui.Element("Joystick", {200, 200}, {300, 300}, {0, 0});
    handle = &ui.Element("Handle", background, {0, 0}, {100, 100});
    joystick = background.gameObject().AddComponent<Joystick>();
    joystick->handle = handle;
    ui.Frame();
  }
  Vec2 HandleLocal() const { return Vec2(handle->transform().localPosition()); }

  UiWorld ui;
  RectTransform* handle = nullptr;
  Joystick* joystick = nullptr;
};

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST_F(JoystickTest, TheHandleFollowsTheThumbWithinTheRadius) {
  struct Case {
    Vec2 thumb;  // from the centre, in pixels
    Vec2 input;
  } cases[] = {
      {{75, 0}, {0.5f, 0}},
      {{0, -150}, {0, -1}},
      {{3, 4}, {0.02f, 0.02667f}},
      {{600, 0}, {1, 0}},
      {{300, 300}, {0.7071f, 0.7071f}},
  };
  for (const Case& c : cases) {
    // The press must land inside the square from 50 to 350: pressing straight at the {600, 0}
    // case, x 800, would miss the joystick and never take hold.
    ui.Press(0, {200, 200});  // lands on the centre, then slides
    ui.Move(0, Vec2(200, 200) + c.thumb);
    EXPECT_NEAR(joystick->Horizontal(), c.input.x, 1e-3f) << c.thumb.x << "," << c.thumb.y;
    EXPECT_NEAR(joystick->Vertical(), c.input.y, 1e-3f) << c.thumb.x << "," << c.thumb.y;
    EXPECT_NEAR(glm::distance(HandleLocal(), c.input * 150.0f), 0, 0.01f)
        << "the handle sits at the input times the radius";
    ui.Release(0);
    EXPECT_EQ(joystick->Direction(), Vec2(0, 0));
    EXPECT_EQ(HandleLocal(), Vec2(0, 0)) << "released, it recentres";
  }
}

TEST_F(JoystickTest, HandleRangeShortensTheReachAndTheDeadZoneIgnoresSmallPushes) {
  joystick->handleRange = 0.5f;
  joystick->deadZone = 0.2f;
  ui.Press(3, {200 + 15, 200});  // a tenth of the radius: inside the dead zone
  EXPECT_EQ(joystick->Direction(), Vec2(0, 0));
  // 600 / 150 is 4, cut to 1; the handle then moves 1 * 150 * 0.5 = 75 units, so handleRange
  // shortens the handle's travel and leaves the direction at full.
  ui.Move(3, {200, 200 + 600});
  EXPECT_EQ(joystick->Direction(), Vec2(0, 1));
  ExpectNear(HandleLocal(), {0, 75}, "half the radius");
}

TEST_F(JoystickTest, OnlyAPressOnTheJoystickTakesHoldAndOnlyThatFingerSteers) {
  ui.Press(0, {900, 900});
  ui.Move(0, {200, 200});
  ui.Move(0, {250, 200});
  EXPECT_FALSE(joystick->isHeld());
  EXPECT_EQ(joystick->Direction(), Vec2(0, 0));
  ui.Release(0);

  ui.Press(1, {200, 200 + 30});
  ui.Press(2, {200 + 30, 200});  // a second thumb on it does not take over
  // Had finger 2 taken over, the direction would read 120 / 150 = 0.8 along x, not the first
  // finger's 30 / 150 = 0.2 along y.
  ui.Move(2, {200 + 120, 200});
  ExpectNear(joystick->Direction(), {0, 0.2f}, "still the first thumb");
  ui.Release(2);
  EXPECT_TRUE(joystick->isHeld());
  ui.Release(1);
  EXPECT_FALSE(joystick->isHeld());
}

TEST_F(JoystickTest, KeysCanStandInForTheThumbUntilAThumbTakesHold) {
  joystick->SetDirection({-1, 1});
  EXPECT_NEAR(joystick->Horizontal(), -0.7071f, 1e-3f);
  EXPECT_NEAR(HandleLocal().y, 0.7071f * 150, 1e-2f);
  ui.Press(0, {200 + 75, 200});
  joystick->SetDirection({0, -1});
  EXPECT_EQ(joystick->Direction(), Vec2(0.5f, 0)) << "the thumb wins";
  ui.Release(0);
  joystick->SetDirection({0, 0});
  EXPECT_EQ(HandleLocal(), Vec2(0, 0));
}

TEST_F(JoystickTest, TheInputsStickPushesItLikeAThumbUntilAThumbTakesHold) {
  ui.input.Apply({InputEvent::Kind::Stick, 0, {0, 1}});
  ui.Frame();
  EXPECT_EQ(joystick->Direction(), Vec2(0, 1));
  ExpectNear(HandleLocal(), {0, 150}, "the handle at the rim");
  ui.Press(0, {200 + 75, 200});
  ui.input.SetStick({-1, 0});
  ui.Frame();
  EXPECT_EQ(joystick->Direction(), Vec2(0.5f, 0)) << "the thumb wins";
  ui.Release(0);
  ui.input.SetStick({0, 0});
  ui.Frame();
  EXPECT_EQ(HandleLocal(), Vec2(0, 0));
}

TEST_F(JoystickTest, HidingTheJoystickLetsGo) {
  ui.Press(0, {200 + 150, 200});
  EXPECT_EQ(joystick->Direction(), Vec2(1, 0));
  // No frame or release comes between this call and the checks, so deactivating has to clear the
  // direction and recentre the handle by itself.
  joystick->gameObject().SetActive(false);
  EXPECT_EQ(joystick->Direction(), Vec2(0, 0));
  EXPECT_EQ(HandleLocal(), Vec2(0, 0));
}

}  // namespace
}  // namespace engine
