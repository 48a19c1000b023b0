/*
 * Drags simulated fingers over a masked view and checks where the content comes to rest. Drag
 * turns a gesture into touch moves with a frame after each, so the scroll sees motion over time,
 * and the tests then read the content's anchoredPosition.y. That value runs from 0 at the first
 * row to 600 at the last, the 900 units of content less the 300 of view, while the normalized
 * position runs the other way, from 1 down to 0.
 */
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

using testing::UiWorld;

// A 400 x 300 view at the screen's centre (y 390..690) over a 900-unit column of rows,
// scrolling vertically.
class ScrollRectTest : public ::testing::Test {
 protected:
  ScrollRectTest() {
    RectTransform& view = ui.Element("View", {0, 0}, {400, 300});
    view.gameObject().AddComponent<RectMask2D>();
    content = &ui.Element("Content", view, {0, 0}, {400, 900}, {0.5f, 1});
    // Anchor and pivot both sit at the top edge, so y 0 shows the first row and a larger y lifts
    // the content to reveal lower ones.
    content->pivot = {0.5f, 1};
    for (int i = 0; i < 9; ++i)
      rows[i] = &ui.Element("Row", *content, {0, -100.0f * i}, {400, 100}, {0.5f, 1});
    for (RectTransform* row : rows) row->pivot = {0.5f, 1};
    scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    ui.Frame();
  }
  // Drags one finger from `from` by `by` pixels: first just past the 10-pixel drag threshold
  // (where the scroll takes hold), then on in steps of 20, a frame each.
  void Drag(Vec2 from, Vec2 by) {
    ui.Press(0, from);
    ui.Move(0, from + glm::normalize(by) * 10.0f);
    // The extra step keeps each move within 20 pixels and gives a short drag at least one: 200
    // pixels make 11 steps of about 18. `by` must not be zero, since it is normalized above.
    int steps = int(glm::length(by) / 20) + 1;
    for (int i = 1; i <= steps; ++i) ui.Move(0, from + by * (float(i) / steps));
    ui.Release(0);
  }

  UiWorld ui;
  RectTransform* content = nullptr;
  RectTransform* rows[9] = {};
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentAlongTheEnabledAxis) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->inertia = false;
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f) << "starts at the top";
  Drag({960, 540}, {0, 200});
  EXPECT_NEAR(content->anchoredPosition.y, 200 - 10, 1e-3f)
      << "follows the finger from where the drag took hold";
  Drag({960, 540}, {300, 0});
  EXPECT_EQ(content->anchoredPosition, Vec2(0, 190)) << "horizontal scrolling is off";

  Drag({960, 450}, {0, 2000});
  EXPECT_NEAR(content->anchoredPosition.y, 600, 1e-3f) << "clamped at the last row";
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
  Drag({960, 600}, {0, -2000});
  EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f) << "and at the first";

  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->anchoredPosition.y, 300, 1e-3f);
}

TEST_F(ScrollRectTest, AnElasticViewStretchesAndSpringsBack) {
  scroll->inertia = false;
  // The finger pulls 990 after the hold, 390 beyond the end at 600, yet the stretch must stay
  // under the view's height of 300.
  Drag({960, 450}, {0, 1000});
  float stretched = content->anchoredPosition.y;
  EXPECT_GT(stretched, 600);
  EXPECT_LT(stretched, 600 + 300) << "resistance grows past the edge";
  ui.Frame(60);
  EXPECT_NEAR(content->anchoredPosition.y, 600, 0.5f);
}

TEST_F(ScrollRectTest, AFlickGlidesOnAndSlowsDownEvenWhilePaused) {
  Time::SetTimeScale(0);  // a screen that pauses the game
  Drag({960, 400}, {0, 200});
  float released = content->anchoredPosition.y;
  EXPECT_GT(scroll->velocity().y, 0);
  ui.Frame(10);
  EXPECT_GT(content->anchoredPosition.y, released);
  ui.Frame(300);
  // After 5 s the speed must be exactly zero, so the glide has to end rather than fade for ever.
  EXPECT_EQ(scroll->velocity(), Vec2(0, 0));
}

TEST_F(ScrollRectTest, RowsOutsideTheViewCatchNoHitsAndTapsStillClick) {
  int clicks = 0;
  rows[0]->gameObject().AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  EventSystem& events = *EventSystem::Current();
  EXPECT_EQ(events.RaycastAt({960, 640}), &rows[0]->gameObject());
  // y 350 falls in rows[3], which spans 390 down to 290, right under the view's lower edge.
  EXPECT_EQ(events.RaycastAt({960, 350}), nullptr) << "row 4 lies below the view, clipped";
  ui.Press(0, {960, 640});
  ui.Release(0);
  EXPECT_EQ(clicks, 1);
  Drag({960, 640}, {0, 100});
  EXPECT_EQ(clicks, 1) << "a scroll started on a row does not click it";
}

TEST_F(ScrollRectTest, ContentSmallerThanTheViewStaysPut) {
  scroll->inertia = false;
  // 200 units in a view of 300 leave nothing to scroll, so a pull must end with the content back
  // at the top.
  content->sizeDelta = {400, 200};
  Drag({960, 540}, {0, 150});
  ui.Frame(60);
  EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5f);
}

}  // namespace
}  // namespace engine
