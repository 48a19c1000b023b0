// Taps and double taps, measured in real time.

#include <gtest/gtest.h>

#include "UiWorld.h"
#include "engine/core/Time.h"
#include "engine/ui/DragIcon.h"
#include "engine/ui/TapDetector.h"

namespace engine {
namespace {

using testing::UiWorld;

class TapDetectorTest : public ::testing::Test {
 protected:
  TapDetectorTest() {
    RectTransform& slot = ui.Element("Slot", {0, 0}, {200, 200});
    detector = slot.gameObject().AddComponent<TapDetector>();
    detector->onTap.AddListener([this] { ++taps; });
    detector->onDoubleTap.AddListener([this] { ++doubleTaps; });
    ui.Frame();
    Time::SetTimeScale(0);  // behind a screen that pauses the game
  }
  void Tap() {
    ui.Press(0, {960, 540});
    ui.Release(0);
  }

  UiWorld ui;
  TapDetector* detector = nullptr;
  int taps = 0;
  int doubleTaps = 0;
};

TEST_F(TapDetectorTest, TwoTapsWithinTheWindowAreADoubleTapWhileTheGameIsPaused) {
  Tap();
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(doubleTaps, 0);
  ui.Frame(10);
  Tap();
  EXPECT_EQ(taps, 2);
  EXPECT_EQ(doubleTaps, 1);
}

TEST_F(TapDetectorTest, TapsASecondApartAreSingleTaps) {
  Tap();
  ui.Frame(60);
  Tap();
  EXPECT_EQ(taps, 2);
  EXPECT_EQ(doubleTaps, 0);
}

// The slot's icon is dragged: a press on it that moves is a drag, one that stays is a tap.
TEST_F(TapDetectorTest, APressThatBecomesADragIsNoTap) {
  ui.Element("Icon", *detector->GetComponent<RectTransform>(), {0, 0}, {160, 160})
      .gameObject()
      .AddComponent<DragIcon>();
  ui.Frame();
  ui.Press(0, {960, 540});
  ui.Move(0, {1100, 540});
  ui.Release(0);
  EXPECT_EQ(taps, 0);
  ui.Frame(60);
  Tap();
  EXPECT_EQ(taps, 1) << "a tap on the icon is the slot's";
}

}  // namespace
}  // namespace engine
