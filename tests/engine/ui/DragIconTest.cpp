// Icons dragged out of their slots: lifted above the lists, dropped on a target, flown back.

#include <gtest/gtest.h>

#include <string>

#include "UiWorld.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DragIcon.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

using testing::UiWorld;

struct DropZone : Component, IDropHandler {
  std::string dropped;
  bool iconWasLifted = false;
  void OnDrop(PointerEventData& e) override {
    DragIcon* icon = DragIcon::Dragged(e);
    dropped = icon ? icon->name() : "";
    iconWasLifted = icon && icon->isLifted();
  }
};

// A slot on the left (its icon filling it, 20 units in from each edge) and a target on the
// right of a 1920 x 1080 screen, above a drag layer that lies over both.
class DragIconTest : public ::testing::Test {
 protected:
  DragIconTest() {
    slot = &ui.Element("Slot", {-400, 0}, {160, 160});
    icon = &ui.Element("Icon", *slot, {0, 0}, {0, 0}, {0.5f, 0.5f});
    icon->anchorMin = {0, 0};
    icon->anchorMax = {1, 1};
    icon->sizeDelta = {-40, -40};
    drag = icon->gameObject().AddComponent<DragIcon>();
    target = &ui.Element("Target", {400, 0}, {200, 200});
    zone = target->gameObject().AddComponent<DropZone>();
    layer = &ui.Element("Drag Layer", ui.root(), {0, 0}, {0, 0}, {0.5f, 0.5f}, false);
    layer->anchorMin = {0, 0};
    layer->anchorMax = {1, 1};
    drag->dragLayer = layer;
    ui.Frame();
  }
  // Presses at the icon, moves in steps of 40 pixels to `to`, a frame each; releases if asked.
  void DragTo(Vec2 to, bool release = true) {
    Vec2 from{560, 540};
    ui.Press(0, from);
    int steps = int(glm::length(to - from) / 40) + 1;
    for (int i = 1; i <= steps; ++i) ui.Move(0, from + (to - from) * (float(i) / steps));
    if (release) ui.Release(0);
  }
  Vec2 IconCentre() { return icon->GetScreenRect().center(); }

  UiWorld ui;
  RectTransform* slot = nullptr;
  RectTransform* icon = nullptr;
  RectTransform* target = nullptr;
  RectTransform* layer = nullptr;
  DragIcon* drag = nullptr;
  DropZone* zone = nullptr;
};

TEST_F(DragIconTest, ALiftedIconRidesAboveTheListsAtItsSizeAndLetsTheDropThrough) {
  DragTo({1360, 560}, false);
  EXPECT_TRUE(drag->isLifted());
  EXPECT_EQ(icon->transform().parent(), &layer->transform());
  EXPECT_EQ(layer->transform().children().back(), &icon->transform()) << "drawn on top";
  EXPECT_EQ(icon->size(), Vec2(120, 120)) << "the size it had in its slot";
  EXPECT_NEAR(glm::distance(IconCentre(), Vec2(1360, 560)), 0, 1) << "under the finger";
  ui.Frame(30);
  EXPECT_NEAR(icon->transform().localScale().x, 1.5f, 1e-4f);
  EXPECT_FALSE(icon->GetComponent<CanvasGroup>()->blocksRaycasts);
  EXPECT_EQ(EventSystem::Current()->RaycastAt({1360, 560}), &target->gameObject());

  ui.Release(0);
  EXPECT_EQ(zone->dropped, "Icon");
  EXPECT_TRUE(zone->iconWasLifted) << "the target hears the drop before the icon goes home";
  EXPECT_FALSE(drag->isLifted());
  EXPECT_EQ(icon->transform().parent(), &slot->transform());
}

// Wherever it lands, the icon flies back into its slot, also while the game stands still.
TEST_F(DragIconTest, AnIconDroppedAnywhereFliesBackToItsPlaceInTheSlot) {
  Time::SetTimeScale(0);
  const Vec2 home = IconCentre();
  DragTo({900, 900});
  EXPECT_EQ(zone->dropped, "");
  EXPECT_EQ(icon->transform().parent(), &slot->transform());
  EXPECT_GT(glm::distance(IconCentre(), home), 100) << "it starts from where it was let go";
  ui.Frame(6);
  const float midway = glm::distance(IconCentre(), home);
  EXPECT_GT(midway, 1) << "flying, not jumping";
  ui.Frame(30);  // some 500 px: 0.4 s
  EXPECT_NEAR(glm::distance(IconCentre(), home), 0, 0.01f);
  EXPECT_NEAR(icon->transform().localScale().x, 1, 1e-4f);
  EXPECT_EQ(icon->size(), Vec2(120, 120)) << "anchored to its slot again";
  EXPECT_TRUE(icon->GetComponent<CanvasGroup>()->blocksRaycasts);
  EXPECT_EQ(EventSystem::Current()->RaycastAt(home), &icon->gameObject());
}

TEST_F(DragIconTest, ALongerWayHomeTakesLongerThanTheShortest) {
  DragTo({1900, 40});  // some 1400 px, 1.1 s at 1250 units a second
  ui.Frame(30);
  EXPECT_GT(glm::distance(IconCentre(), Vec2(560, 540)), 1) << "still on its way at 0.5 s";
  ui.Frame(45);
  EXPECT_NEAR(glm::distance(IconCentre(), Vec2(560, 540)), 0, 0.01f);
}

TEST_F(DragIconTest, SnappingHomeOrHidingItsLayerPutsTheIconBackAtOnce) {
  DragTo({1100, 600}, false);
  drag->SnapHome();
  EXPECT_FALSE(drag->isLifted());
  EXPECT_EQ(icon->transform().parent(), &slot->transform());
  EXPECT_NEAR(glm::distance(IconCentre(), Vec2(560, 540)), 0, 0.01f);
  ui.Release(0);

  DragTo({1100, 600}, false);
  layer->gameObject().SetActive(false);  // the screen hides
  EXPECT_FALSE(drag->isLifted());
  EXPECT_EQ(icon->transform().parent(), &slot->transform()) << "not left hanging in the layer";
  ui.Release(0);
}

// A column of 12 icon slots in a view showing 3 of them, on a screen: dragging up and down scrolls,
// a drag sideways lifts the icon.
TEST(DragIconInAScrollView, ADragAlongTheListScrollsItAndOneAcrossLiftsTheIcon) {
  UiWorld ui;
  RectTransform& screen = ui.Element("Screen", {0, 0}, {1920, 1080});
  RectTransform& view = ui.Element("View", screen, {0, 0}, {200, 600});
  view.gameObject().AddComponent<RectMask2D>();
  RectTransform& content = ui.Element("Content", view, {0, 0}, {200, 2400}, {0.5f, 1});
  content.pivot = {0.5f, 1};
  auto* grid = content.gameObject().AddComponent<GridLayoutGroup>();
  grid->cellSize = {200, 200};
  DragIcon* first = nullptr;
  for (int i = 0; i < 12; ++i) {
    RectTransform& slot = ui.Element("Slot", content, {0, 0}, {200, 200});
    RectTransform& icon = ui.Element("Icon " + std::to_string(i), slot, {0, 0}, {160, 160});
    DragIcon* d = icon.gameObject().AddComponent<DragIcon>();
    if (!first) first = d;
  }
  auto* scroll = view.gameObject().AddComponent<ScrollRect>();
  scroll->content = &content;
  scroll->horizontal = false;
  scroll->inertia = false;
  ui.Frame();

  ui.Press(0, {960, 740});  // on the first icon
  for (int y = 760; y <= 1040; y += 20) ui.Move(0, {962, float(y)});
  ui.Release(0);
  EXPECT_FALSE(first->isLifted());
  EXPECT_NEAR(content.anchoredPosition.y, 280, 1) << "the list followed the finger";

  ui.Press(0, {960, 620});  // on the third icon
  for (int x = 980; x <= 1300; x += 20) ui.Move(0, {float(x), 625});
  auto* lifted = EventSystem::Current()->pointer(0)->pointerDrag->GetComponent<DragIcon>();
  ASSERT_NE(lifted, nullptr);
  EXPECT_TRUE(lifted->isLifted());
  EXPECT_EQ(lifted->transform().parent(), &screen.transform())
      << "above the list, outside its clipping view, in the screen that holds it";
  EXPECT_NEAR(content.anchoredPosition.y, 280, 1) << "the list stays where it was";
  ui.Release(0);
}

}  // namespace
}  // namespace engine
