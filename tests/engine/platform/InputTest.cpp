/*
 * Drives Input as a platform window would and reads it back as game code does. Touches, mouse,
 * keys and stick are queued by the setters or by Apply, and engine.Frame moves the queue on; the
 * static getters then show the state of that frame. Phases and down or up flags hold for one
 * frame, so a quick press and release is spread over several frames instead of being lost. The
 * screen size skips the queue and changes at once.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"

namespace engine {
namespace {

constexpr float kFrame = 1 / 60.f;

class InputTest : public ::testing::Test {
 protected:
  // The engine is declared first because the reference below is taken from it while the fixture is
  // being built.
  Engine engine;
  Input& input = engine.System<Input>();
};

TEST_F(InputTest, TouchPhasesFollowTheFingerFrameByFrame) {
  input.BeginTouch(3, {100, 50});
  EXPECT_EQ(Input::touchCount(), 0) << "injected changes wait for the next frame";

  engine.Frame(kFrame);
  ASSERT_EQ(Input::touchCount(), 1);
  // GetTouch takes a position in the list, not a finger id: finger 3 is found at index 0.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 50));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));

  // No report came for the finger, so it stays listed and merely changes phase.
  engine.Frame(kFrame);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  // Two reports between frames become one movement. The delta is measured from the place shown in
  // the last frame, (120, 40) - (100, 50) = (20, -10), and not from the report in between.
  input.MoveTouch(3, {110, 45});
  input.MoveTouch(3, {120, 40});
  engine.Frame(kFrame);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(120, 40));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(20, -10));

  input.MoveTouch(3, {120, 40});  // a report without movement
  engine.Frame(kFrame);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));

  // A lifted finger stays in the list for one frame so that its end can be seen, and is dropped in
  // the next.
  input.EndTouch(3);
  engine.Frame(kFrame);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(120, 40));

  engine.Frame(kFrame);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, ATapBetweenTwoFramesStillShowsBothPhases) {
  input.BeginTouch(0, {10, 10});
  input.MoveTouch(0, {12, 10});
  input.EndTouch(0);
  input.BeginTouch(0, {500, 500});  // the same finger comes down again at once

  // The move is folded into the first touch before it is shown, so Began already reads (12, 10).
  // Ended has to wait for the second frame, and the new touch of the same finger for the third,
  // since one frame shows one phase of a finger.
  const TouchPhase expected[] = {TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began};
  const Vec2 where[] = {{12, 10}, {12, 10}, {500, 500}};
  for (int frame = 0; frame < 3; ++frame) {
    engine.Frame(kFrame);
    ASSERT_EQ(Input::touchCount(), 1) << "frame " << frame;
    EXPECT_EQ(Input::GetTouch(0).phase, expected[frame]) << "frame " << frame;
    EXPECT_EQ(Input::GetTouch(0).position, where[frame]) << "frame " << frame;
  }
}

TEST_F(InputTest, FingersListInTheOrderTheyBeganAndLeaveWhenDone) {
  // The larger id begins first, so a list sorted by id would fail here.
  input.BeginTouch(7, {1, 1});
  engine.Frame(kFrame);
  input.BeginTouch(2, {2, 2});
  input.CancelTouch(7);
  engine.Frame(kFrame);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

  // With finger 7 gone, finger 2 moves from index 1 to 0. An index therefore does not identify a
  // finger across frames; its id does.
  engine.Frame(kFrame);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, StrayReportsForUnknownFingersAreIgnored) {
  // Finger 4 never began, so neither report may create a touch.
  input.MoveTouch(4, {5, 5});
  input.EndTouch(4);
  engine.Frame(kFrame);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingersAreFoundByIdAndAPhoneMouseFollowsTheFirstTouch) {
  input.BeginTouch(0, {10, 10});
  input.BeginTouch(1, {900, 500});
  engine.Frame(kFrame);
  input.EndTouch(0);
  // Two frames are needed: the first shows finger 0 as ended, the second removes it.
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::FindTouch(0), nullptr);
  ASSERT_NE(Input::FindTouch(1), nullptr);
  EXPECT_EQ(Input::FindTouch(1)->position, Vec2(900, 500));
  // With finger 0 gone, finger 1 is the first in the list and the mouse position moves over to it.
  EXPECT_EQ(Input::mousePosition(), Vec2(900, 500));
  input.EndTouch(1);
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  EXPECT_EQ(Input::mousePosition(), Vec2(900, 500)) << "stays where the last touch was";
  EXPECT_FALSE(Input::mousePresent());
}

TEST_F(InputTest, MouseButtonsShowDownHeldAndUp) {
  // The flag is the state of button 0; the other buttons go through SetMouseButton.
  input.SetMouse({30, 40}, true);
  engine.Frame(kFrame);
  EXPECT_TRUE(Input::mousePresent());
  EXPECT_EQ(Input::mousePosition(), Vec2(30, 40));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(1));

  // Down is true in the frame of the press alone, while held lasts until the release.
  engine.Frame(kFrame);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  // A quick click of the right button between two frames: down, then up.
  input.SetMouseButton(1, true);
  input.SetMouseButton(1, false);
  engine.Frame(kFrame);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  engine.Frame(kFrame);
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FALSE(Input::GetMouseButton(1));
  // A button number that was never pressed answers false and does not throw.
  EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST_F(InputTest, KeysByCodeAndByName) {
  // One key is set by code and read by name, the other the reverse, which shows that both ways
  // lead to the same state.
  input.SetKey(KeyCode::Space, true);
  input.SetKey("left shift", true);
  engine.Frame(kFrame);
  EXPECT_TRUE(Input::GetKeyDown("space"));
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
  EXPECT_FALSE(Input::GetKey(KeyCode::A));

  input.SetKey("space", false);
  engine.Frame(kFrame);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey("space"));
  EXPECT_TRUE(Input::GetKey("left shift"));

  // An unknown name reads as not pressed and leaves a message in the log, so a misspelt name does
  // not stop the game.
  EXPECT_FALSE(Input::GetKey("hyperspace"));
  EXPECT_TRUE(engine.log().Contains("no key is named 'hyperspace'"));
  EXPECT_EQ(KeyFromName("w"), KeyCode::W);
  EXPECT_EQ(KeyName(KeyCode::Alpha7), "7");
  EXPECT_EQ(KeyName(KeyCode::F12), "f12");
}

TEST_F(InputTest, GoingToTheBackgroundLetsGoOfEverything) {
  input.BeginTouch(1, {5, 5});
  input.SetKey(KeyCode::W, true);
  engine.Frame(kFrame);

  // The release is queued like other input: the next frame shows the touch as cancelled, not
  // ended, and the key as let go.
  engine.SendApplicationPause(true);
  engine.Frame(kFrame);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  engine.Frame(kFrame);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::mousePresent()) << "letting go invents no mouse";
}

TEST_F(InputTest, EveryKindOfEventBecomesItsInputState) {
  using Kind = InputEvent::Kind;
  input.Apply({Kind::TouchBegin, 4, {10, 20}});
  input.Apply({Kind::TouchBegin, 5, {30, 40}});
  input.Apply({Kind::MousePosition, 0, {7, 8}});
  input.Apply({Kind::MouseButton, 1, {}, true});
  input.Apply({Kind::Key, int(KeyCode::Space), {}, true});
  input.Apply({Kind::Stick, 0, {0.5f, -1}});
  input.Apply({Kind::ScreenSize, 0, {800, 600}});
  input.Apply({Kind::Background, 0, {}, true});  // the engine's to tell: no effect here
  EXPECT_EQ(Input::screenSize(), Vec2(800, 600)) << "the screen size at once";
  EXPECT_EQ(Input::stick(), Vec2(0, 0)) << "the rest in the next frame";
  engine.Frame(kFrame);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(10, 20));
  EXPECT_EQ(Input::mousePosition(), Vec2(7, 8));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_EQ(Input::stick(), Vec2(0.5f, -1));

  // Move and end arrive before the same frame, so the touch ends at the moved place. Finger 4
  // began before 5 and keeps index 0.
  input.Apply({Kind::TouchMove, 4, {11, 22}});
  input.Apply({Kind::TouchEnd, 4});
  input.Apply({Kind::TouchCancel, 5});
  input.Apply({Kind::MouseButton, 1, {}, false});
  input.Apply({Kind::Key, int(KeyCode::Space), {}, false});
  engine.Frame(kFrame);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(11, 22));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_EQ(Input::stick(), Vec2(0.5f, -1)) << "the stick stays where it was pushed";
}

TEST_F(InputTest, TheStickCentresWhenTheAppGoesToTheBackground) {
  // Nothing else centres the stick here: it holds its last value from frame to frame until a new
  // one or the background replaces it.
  input.SetStick({1, 0});
  engine.Frame(kFrame);
  engine.SendApplicationPause(true);
  EXPECT_EQ(Input::stick(), Vec2(1, 0)) << "until the next frame";
  engine.Frame(kFrame);
  EXPECT_EQ(Input::stick(), Vec2(0, 0));
}

TEST_F(InputTest, ScreenSizeChangesAtOnce) {
  // The size an engine reports before a window has told it one.
  EXPECT_EQ(Input::screenSize(), Vec2(1920, 1080));
  input.SetScreenSize(1081, 2400);
  EXPECT_EQ(Input::screenWidth(), 1081);
  EXPECT_EQ(Input::screenHeight(), 2400);
}

}  // namespace
}  // namespace engine
