// Lists of slots cloned from a template: made at creation, grown on demand, every one
// reachable by scrolling.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiWorld.h"
#include "engine/core/Scene.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SlotList.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using testing::UiWorld;

// A 3-column grid of 100-unit slots in a view 300 wide and 200 high (two rows) at the centre
// of the screen, its content sized to its rows.
class SlotListTest : public ::testing::Test {
 protected:
  SlotListTest() {
    GameObject& slot = ui.engine.scene().CreateObject("Slot");
    slot.AddComponent<RectTransform>()->sizeDelta = {100, 100};
    slot.AddComponent<Image>();
    slot.AddComponent<Text>()->raycastTarget = false;
    ui.engine.scene().MakeTemplate(slot);

    view = &ui.Element("View", {0, 0}, {300, 200});
    view->gameObject().AddComponent<RectMask2D>();
    content = &ui.Element("Content", *view, {0, 0}, {300, 0}, {0.5f, 1}, false);
    content->pivot = {0.5f, 1};
    auto* grid = content->gameObject().AddComponent<GridLayoutGroup>();
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    content->gameObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    list = content->gameObject().AddComponent<SlotList>();
    list->slotTemplate = &slot;
    list->minimumCount = 4;
    list->Awake();  // its template came after it woke: as a loaded one would
    scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    ui.Frame();
  }

  UiWorld ui;
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  SlotList* list = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(SlotListTest, ItMakesItsMinimumAndGrowsButNeverShrinks) {
  EXPECT_EQ(list->count(), 4);
  list->EnsureCount(2);
  EXPECT_EQ(list->count(), 4);
  list->EnsureCount(10);
  std::vector<Text*> slots = list->Slots<Text>();
  ASSERT_EQ(slots.size(), 10u);
  EXPECT_EQ(slots.back()->name(), "Slot 10") << "in layout order";
  EXPECT_TRUE(slots.back()->gameObject().activeInHierarchy()) << "a clone, not a template";
}

TEST_F(SlotListTest, EverySlotCanBeScrolledIntoView) {
  list->EnsureCount(11);  // four rows
  ui.Frame();
  Transform* last = content->transform().GetChild(10);
  auto* lastRect = last->gameObject().GetComponent<RectTransform>();
  const Rect shown = view->GetScreenRect();
  EXPECT_FALSE(shown.Contains(lastRect->GetScreenRect().center()));
  scroll->SetVerticalNormalizedPosition(0);
  ui.Frame();
  EXPECT_TRUE(shown.Contains(lastRect->GetScreenRect().center())) << "at the bottom end";
  EXPECT_EQ(EventSystem::Current()->RaycastAt(lastRect->GetScreenRect().center()),
            &last->gameObject());
}

}  // namespace
}  // namespace engine
