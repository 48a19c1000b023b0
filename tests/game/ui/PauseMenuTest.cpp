// The pause menu in the shipped world: Esc, the pause button and a lost focus open it, and
// game time stands still until it closes.

#include <gtest/gtest.h>

#include "../player/ShippedWorld.h"
#include "engine/core/Scene.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/Pause.h"
#include "game/player/FixedTouchField.h"
#include "game/ui/PauseMenuUI.h"
#include "game/ui/Settings.h"

namespace {

using engine::KeyCode;

// Runs on the shipped scene, so the object paths in these tests must match the names authored
// there.
class PauseMenuTest : public ShippedWorld {
 protected:
  void SetUp() override {
    ShippedWorld::SetUp();
    // Looked up only after the base class has set the world up, as the menu is part of that scene.
    menu = engine.scene().FindObjectOfType<PauseMenuUI>();
    ASSERT_NE(menu, nullptr);
  }
  // The pause flag is static and outlasts the engine: a test that ends with the menu open would
  // otherwise hand a stopped game to the next one.
  void TearDown() override { Pause::Off(); }

  // The key is down for one frame and up for the next, so two calls in a row with the same key
  // count as two separate presses.
  void Press(KeyCode key) {
    input.SetKey(key, true);
    engine.Frame(1 / 60.f);
    input.SetKey(key, false);
    engine.Frame(1 / 60.f);
  }
  // False as well when only a parent is hidden, so a page inside a closed menu counts as not
  // shown.
  bool Shown(const char* path) { return engine.scene().Find(path)->activeInHierarchy(); }
  // Game time passes.
  bool Running() {
    // Measures by stepping 0.1 s of frames, so asking also moves a running world forward.
    const double before = engine.clock().time;
    Seconds(0.1);
    return engine.clock().time > before;
  }

  PauseMenuUI* menu = nullptr;
};

TEST_F(PauseMenuTest, EscPausesAndEscAgainResumes) {
  ASSERT_TRUE(Running());
  EXPECT_TRUE(Shown("Pause Menu/Pause Button"));
  EXPECT_FALSE(Shown("Pause Menu/Menu"));

  Press(KeyCode::Escape);
  EXPECT_TRUE(menu->isOpen());
  EXPECT_TRUE(Pause::paused);
  EXPECT_TRUE(Shown("Pause Menu/Menu/Main"));
  EXPECT_FALSE(Shown("Pause Menu/Pause Button"));
  EXPECT_TRUE(GameManager::instance->uiOpened);
  EXPECT_FALSE(Running());

  Press(KeyCode::Escape);
  EXPECT_FALSE(menu->isOpen());
  EXPECT_FALSE(Pause::paused);
  EXPECT_FALSE(GameManager::instance->uiOpened);
  EXPECT_TRUE(Running());
}

TEST_F(PauseMenuTest, ThePauseButtonOpensItAndResumeClosesIt) {
  Tap("Pause Menu/Pause Button", 4);
  EXPECT_TRUE(menu->isOpen());
  Seconds(0.3);  // the panel grows in on unscaled time
  EXPECT_FALSE(Running());
  Tap("Pause Menu/Menu/Main/Resume Button", 4);
  EXPECT_FALSE(menu->isOpen());
  EXPECT_TRUE(Running());
}

// Back opens the menu just as Esc does, and either key steps up one level at a time: from a page
// to the main menu, and only from there back to the game.
TEST_F(PauseMenuTest, APageGoesBackToTheMenuAndThePhonesBackDoesAsEsc) {
  Press(KeyCode::Back);
  Seconds(0.3);
  Tap("Pause Menu/Menu/Main/Settings Button", 4);
  EXPECT_TRUE(Shown("Pause Menu/Menu/Settings"));
  EXPECT_FALSE(Shown("Pause Menu/Menu/Main"));
  Press(KeyCode::Escape);
  EXPECT_TRUE(Shown("Pause Menu/Menu/Main"));
  EXPECT_FALSE(Shown("Pause Menu/Menu/Settings"));
  Seconds(0.3);
  Tap("Pause Menu/Menu/Main/Controls Button", 4);
  EXPECT_TRUE(Shown("Pause Menu/Menu/Controls"));
  Press(KeyCode::Back);
  EXPECT_TRUE(Shown("Pause Menu/Menu/Main"));
  EXPECT_TRUE(menu->isOpen());
  EXPECT_FALSE(Running());
  Press(KeyCode::Back);
  EXPECT_FALSE(menu->isOpen());
  EXPECT_TRUE(Running());
}

TEST_F(PauseMenuTest, ClosingLeavesTheGamePausedWhenAScreenHadPausedIt) {
  // The pause is on before the menu opens. Closing must bring back the state the menu found, not
  // simply switch the pause off.
  Pause::On();
  Press(KeyCode::Escape);
  Press(KeyCode::Escape);
  EXPECT_FALSE(menu->isOpen());
  EXPECT_TRUE(Pause::paused);
}

TEST_F(PauseMenuTest, TheSettingsScreenChangesTheGameAtOnceAndSavesOnClosing) {
  Press(KeyCode::Escape);
  Seconds(0.3);
  Tap("Pause Menu/Menu/Main/Settings Button", 4);
  Seconds(0.3);
  const char* invert = "Pause Menu/Menu/Settings/Left/Invert Look/Switch";
  // The tap flips the switch, so the checks after it hold only if it starts off.
  ASSERT_FALSE(engine.scene().Find(invert)->GetComponent<engine::Toggle>()->isOn);
  Tap(invert, 4);
  EXPECT_TRUE(Settings::instance->invertLook);
  EXPECT_TRUE(Settings::instance->touchField->inverted) << "at once";

  // The master volume's slider dragged to its left end.
  const char* master = "Pause Menu/Menu/Settings/Left/Master Volume/Slider";
  const engine::Rect track =
      engine.scene().Find(master)->GetComponent<engine::RectTransform>()->GetScreenRect();
  input.BeginTouch(4, track.center());
  engine.Frame(1 / 60.f);
  // The target lies 50 pixels beyond the track's left end, at mid height, so the value must stop
  // at 0 instead of going below it.
  input.MoveTouch(4, track.min + engine::Vec2(-50, track.height() / 2));
  engine.Frame(1 / 60.f);
  input.EndTouch(4);
  engine.Frame(1 / 60.f);
  EXPECT_FLOAT_EQ(Settings::instance->masterVolume, 0);
  EXPECT_EQ(engine.scene()
                .Find("Pause Menu/Menu/Settings/Left/Master Volume/Value")
                ->GetComponent<engine::Text>()
                ->text,
            "0%");

  // Counted after the changes, so the one extra save can only come from leaving the page.
  const uint64_t saves = engine::Store().savesWritten();
  Press(KeyCode::Escape);
  EXPECT_EQ(engine::Store().savesWritten(), saves + 1);
  // Settings are stored as whole hundredths: a switch that is on, 1, is kept as 100.
  EXPECT_EQ(engine::Store().GetInt("settings.invertLook"), 100);
}

TEST_F(PauseMenuTest, ALostFocusPausesAndSaves) {
  Settings::instance->Set("musicVolume", 0.5f);
  // Taken after the volume is changed, so that only a save caused by the lost focus adds to it.
  const uint64_t saves = engine::Store().savesWritten();
  engine.SendApplicationPause(true);
  EXPECT_TRUE(menu->isOpen());
  EXPECT_TRUE(Pause::paused);
  EXPECT_EQ(engine::Store().savesWritten(), saves + 1);
  EXPECT_FALSE(Running());

  // Coming back leaves the menu open until the player resumes.
  engine.SendApplicationPause(false);
  EXPECT_TRUE(menu->isOpen());
  EXPECT_FALSE(Running());
}

TEST_F(PauseMenuTest, QuitSavesAndAsksTheRunToEnd) {
  Settings::instance->Set("shadows", 0);
  Press(KeyCode::Escape);
  Seconds(0.3);
  // Taken with the menu already open, so opening it cannot account for the extra save.
  const uint64_t saves = engine::Store().savesWritten();
  Tap("Pause Menu/Menu/Main/Quit Button", 4);
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(engine::Store().savesWritten(), saves + 1);
}

}  // namespace
