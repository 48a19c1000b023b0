/*
 * Takes a small screen task through opening, acting and closing on a screen built by hand. Run
 * steps the task once a frame and applies the input it adds. The task carries an icon until the
 * target has noted a drop; after that the close button or the back key sets the one `closed` flag
 * that IsOpen reads. The tests differ in what is taken away: nothing, the close button, or the
 * ability to open.
 */
#include "game/bot/ScreenTask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragIcon.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiWorld.h"

namespace {

using engine::RectTransform;
using engine::Vec2;

// Notes a name only when the event carries a DragIcon. Any other drop leaves it empty, and Act
// then still sees work to do.
struct Target : engine::Component, engine::IDropHandler {
  std::string dropped;
  void OnDrop(engine::PointerEventData& e) override {
    if (auto* icon = engine::DragIcon::Dragged(e)) dropped = icon->name();
  }
};

// Closes the screen on the phone's back gesture, as the game's screens do.
struct BackCloses : engine::Component {
  // Points at the task's flag and is not owned. It has to be set before the first frame, since
  // Update writes through it.
  bool* closed = nullptr;
  void Update() override {
    if (engine::Input::GetKeyDown(engine::KeyCode::Back)) *closed = true;
  }
};

// A screen of a scroll view whose last row lies out of sight, a drop target beside it and a
// close button; the task carries the last row's icon onto the target.
class CarryTask : public ScreenTask {
 public:
  engine::GameObject* root = nullptr;
  RectTransform* icon = nullptr;
  RectTransform* target = nullptr;
  bool opens = true;
  bool closed = false;
  int opened = 0;

 protected:
  bool IsOpen() const override { return opened > 0 && !closed; }
  bool IsShown() const override { return IsOpen(); }
  engine::GameObject* Screen() const override { return root; }
  bool Open(std::vector<engine::InputEvent>&) override {
    // Adds a bool to the count, so that only openings that succeed are counted; after a failed one
    // IsOpen stays false.
    opened += opens;
    return opens;
  }
  bool Act() override {
    // A name on the target means the icon has arrived, and false reports that nothing is left to
    // do.
    if (!target->GetComponent<Target>()->dropped.empty()) return false;
    return Carry(*icon, *target);
  }
};

class ScreenTaskTest : public ::testing::Test {
 protected:
  ScreenTaskTest() {
    task.root = &ui.root().gameObject();
    RectTransform& view = ui.Element("View", {-300, 0}, {300, 300});
    view.gameObject().AddComponent<engine::RectMask2D>();
    RectTransform& content = ui.Element("Content", view, {0, 0}, {300, 1200}, {0.5f, 1});
    content.pivot = {0.5f, 1};
    auto* scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    scroll->content = &content;
    scroll->horizontal = false;
    // Eight rows of 150 fill the content's 1200. The view shows 300 of it, so rows 0 and 1 are in
    // sight, while row 7 starts 1050 below the top. Each pass overwrites `task.icon`, which
    // therefore ends as "Icon 7".
    for (int i = 0; i < 8; ++i) {
      RectTransform& row = ui.Element("Row", content, {0, -150.0f * i}, {300, 150}, {0.5f, 1});
      row.pivot = {0.5f, 1};
      task.icon = &ui.Element("Icon " + std::to_string(i), row, {0, 0}, {100, 100});
      task.icon->gameObject().AddComponent<engine::DragIcon>();
    }
    task.target = &ui.Element("Target", {300, 0}, {200, 200});
    task.target->gameObject().AddComponent<Target>();
    RectTransform& close = ui.Element("Close Button", {500, 250}, {80, 80});
    close.gameObject().AddComponent<engine::Button>()->onClick.AddListener(
        [this] { task.closed = true; });
    closeButton = &close.gameObject();
    ui.root().gameObject().AddComponent<BackCloses>()->closed = &task.closed;
    ui.Frame();
  }

  int Run() {
    int frames = 0;
    // The limit keeps a task that never ends from hanging the test. Reaching it is no failure
    // here: 3000 is returned and the caller's checks decide.
    for (; frames < 3000; ++frames) {
      std::vector<engine::InputEvent> events;
      if (!task.Step(ui.engine, 1 / 60.f, events)) {
        EXPECT_TRUE(events.empty()) << "a task that is over adds no input";
        break;
      }
      for (const engine::InputEvent& e : events) ui.input.Apply(e);
      ui.Frame();
    }
    return frames;
  }

  engine::testing::UiWorld ui{{1280, 720}, {1280, 720}};
  CarryTask task;
  engine::GameObject* closeButton = nullptr;
};

TEST_F(ScreenTaskTest, ScrollsAnElementOutOfSightIntoViewBeforeCarryingIt) {
  ASSERT_FALSE(ScreenTaps::TapPoint(*task.icon)) << "the last row starts out of sight";
  Run();
  EXPECT_EQ(task.target->GetComponent<Target>()->dropped, "Icon 7");
  EXPECT_TRUE(task.closed) << "closed with its close button";
  EXPECT_FALSE(task.gaveUp());
}

TEST_F(ScreenTaskTest, WithoutACloseButtonTheBackGestureClosesTheScreen) {
  closeButton->SetActive(false);
  Run();
  EXPECT_TRUE(task.closed);
  EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::Back)) << "the key is let go";
  EXPECT_FALSE(task.gaveUp());
}

TEST_F(ScreenTaskTest, AScreenThatCannotBeOpenedEndsTheTask) {
  task.opens = false;
  // Far below the limit of 3000 in Run, so the task has to give up at once instead of trying on.
  EXPECT_LT(Run(), 5);
  EXPECT_TRUE(task.gaveUp());
  EXPECT_TRUE(task.target->GetComponent<Target>()->dropped.empty());
}

}  // namespace
