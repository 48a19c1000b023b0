// Screens over the game: they grow in and shrink away on real time, pause the game through
// the switch it gives them, and the topmost takes the back key.

#include <gtest/gtest.h>

#include <vector>

#include "UiWorld.h"
#include "engine/core/Time.h"
#include "engine/ui/ModalScreen.h"

namespace engine {
namespace {

using testing::UiWorld;

class ModalScreenTest : public ::testing::Test {
 protected:
  ModalScreenTest() {
    // The switch is static, shared by the screens, and captures this fixture; the destructor
    // clears it so no later call reaches a destroyed vector.
    ModalScreen::pauseSwitch = [this](bool paused) { switched.push_back(paused); };
    shop = Screen("Shop");
    craft = Screen("Crafting");
    ui.Frame();
  }
  ~ModalScreenTest() override { ModalScreen::pauseSwitch = nullptr; }

  // A screen root that stays active, and the tree it shows, hidden until opened.
  ModalScreen* Screen(const char* name) {
    RectTransform& root = ui.Element(name, ui.root(), {0, 0}, {0, 0}, {0.5f, 0.5f}, false);
    RectTransform& shown = ui.Element("Panel", root, {0, 0}, {800, 600});
    shown.gameObject().SetActive(false);
    auto* screen = root.gameObject().AddComponent<ModalScreen>();
    screen->ui = &shown.gameObject();
    return screen;
  }
  float Scale(ModalScreen* s) { return s->ui->transform().localScale().x; }
  // The key is held for one frame and up for the next, so a second call counts as a new press.
  void PressBack() {
    ui.input.SetKey(KeyCode::Escape, true);
    ui.Frame();
    ui.input.SetKey(KeyCode::Escape, false);
    ui.Frame();
  }

  UiWorld ui;
  std::vector<bool> switched;
  ModalScreen* shop = nullptr;
  ModalScreen* craft = nullptr;
};

TEST_F(ModalScreenTest, OpeningGrowsItInAndPausesClosingShrinksItAwayAndResumes) {
  shop->Open();
  EXPECT_TRUE(shop->isOpen());
  EXPECT_TRUE(shop->isShown());
  EXPECT_EQ(switched, std::vector<bool>{true});
  EXPECT_EQ(Scale(shop), 0) << "grows from nothing";
  // With scaled time stopped, growth driven by it would stay at 0; thirty frames of real time,
  // about 0.5 s, outlast the 0.45 s.
  Time::SetTimeScale(0);  // as the game's switch does
  ui.Frame(30);
  EXPECT_NEAR(Scale(shop), 1, 1e-4f) << "on real time, 0.45 s";

  shop->Close();
  EXPECT_FALSE(shop->isOpen());
  EXPECT_EQ(switched, (std::vector<bool>{true, false}));
  ui.Frame(10);
  EXPECT_TRUE(shop->isShown()) << "shrinking away";
  ui.Frame(20);
  EXPECT_FALSE(shop->isShown());

  shop->Close();
  EXPECT_EQ(switched, (std::vector<bool>{true, false, false})) << "resumes even when closed";
}

TEST_F(ModalScreenTest, WithoutAPauseSwitchTheTimeScaleStops) {
  // With no switch set, the screen changes the time scale itself: 0 on opening, 1 on closing.
  ModalScreen::pauseSwitch = nullptr;
  shop->Open();
  EXPECT_EQ(Time::timeScale(), 0);
  shop->Close();
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(ModalScreenTest, OpeningAgainWhileItShrinksKeepsItShown) {
  shop->Open();
  ui.Frame(30);
  shop->Close();
  ui.Frame(10);
  // Reopened ten frames into the shrink, before the hide is due; the sixty frames that follow
  // would let a hide left pending take effect.
  shop->Open();
  ui.Frame(60);
  EXPECT_TRUE(shop->isShown()) << "the pending hide is called off";
  EXPECT_NEAR(Scale(shop), 1, 1e-4f);
  EXPECT_TRUE(shop->isOpen());
}

TEST_F(ModalScreenTest, BackClosesTheTopmostScreenOrCallsItsOwnBack) {
  shop->Open();
  craft->Open();
  EXPECT_EQ(ModalScreen::Top(), craft);
  PressBack();
  EXPECT_FALSE(craft->isOpen());
  EXPECT_TRUE(shop->isOpen()) << "one screen a press";
  EXPECT_TRUE(ModalScreen::TakesBackKey());

  int backs = 0;
  // A listener here replaces the default close, so the press is counted and the screen stays open
  // until Close is called directly.
  shop->onBack.AddListener([&] { ++backs; });
  PressBack();
  EXPECT_EQ(backs, 1);
  EXPECT_TRUE(shop->isOpen()) << "its own back decides";
  shop->Close();
  // No frame has run since Close, so the panel may still be shrinking: Top and the back key go by
  // open screens, not visible ones.
  EXPECT_EQ(ModalScreen::Top(), nullptr);
  EXPECT_FALSE(ModalScreen::TakesBackKey());
}

}  // namespace
}  // namespace engine
