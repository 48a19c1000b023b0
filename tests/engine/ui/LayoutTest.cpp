/*
 * Checks where UI elements end up on screen and in what order their graphics are listed. Tests
 * build a small tree in a UiWorld, set anchors, sizes or layout components, then compare
 * rectangles given as bottom-left corner and size in screen pixels, with y pointing up. The chain
 * runs from the canvas scale, through an element's anchors, pivot and size, to the layout groups
 * that place children and the fitter that sizes their parent. Some tests read results without
 * calling Frame first, so those results must be current without one.
 */
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

using testing::UiWorld;

void ExpectRect(const Rect& r, Vec2 min, Vec2 size) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.size.x, size.x, 1e-3f);
  EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}

TEST(CanvasScale, FollowsTheScreenFromTheReferenceResolution) {
  struct Case {
    Vec2 screen, reference;
    float match, scale;
  } cases[] = {
      {{1920, 1080}, {1920, 1080}, 0.0f, 1.0f}, {{3840, 2160}, {1920, 1080}, 0.0f, 2.0f},
      {{960, 1080}, {1920, 1080}, 0.0f, 0.5f},  // matching the width
      {{960, 1080}, {1920, 1080}, 1.0f, 1.0f},  // matching the height
      {{3840, 540}, {1920, 1080}, 0.5f, 1.0f},  // twice as wide, half as high
      {{1920, 1080}, {0, 0}, 0.0f, 1.0f},       // no reference: one pixel per unit
  };
  // In the 0.5 case the width ratio is 2 and the height ratio 0.5; the expected 1 is their
  // geometric mean, where a plain average would give 1.25.
  for (const Case& c : cases) {
    UiWorld ui(c.screen, c.reference);
    ui.canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(ui.canvas->scaleFactor(), c.scale, 1e-5f)
        << "screen " << c.screen.x << "x" << c.screen.y << " match " << c.match;
    ExpectRect(ui.root().GetScreenRect(), {0, 0}, c.screen);
  }
}

TEST(RectLayout, AnchorsPivotAndSizePlaceElementsOnScreen) {
  UiWorld ui({3840, 2160});  // twice the reference: every canvas unit is two pixels
  // Top-right corner, pivot at its own top-right, 10 units in from the right, 20 down.
  RectTransform& corner = ui.Element("Corner", {-10, -20}, {100, 50}, {1, 1});
  corner.pivot = {1, 1};
  // Stretched over the canvas with a 20-unit margin.
  RectTransform& panel = ui.Element("Panel", {0, 0}, {-40, -40});
  panel.anchorMin = {0, 0};
  panel.anchorMax = {1, 1};
  // A child at the panel's bottom-left corner, pivot centred.
  RectTransform& dot = ui.Element("Dot", panel, {5, 5}, {10, 10}, {0, 0});

  // The canvas corner is (3840, 2160); 10 and 20 units in are 20 and 40 pixels, so the top-right
  // ends at (3820, 2120) and the 200x100 rectangle starts at (3620, 2020).
  ExpectRect(corner.GetScreenRect(), {3620, 2020}, {200, 100});
  ExpectRect(panel.GetScreenRect(), {40, 40}, {3760, 2080});
  ExpectRect(dot.GetScreenRect(), {40, 40}, {20, 20});
  // Between stretched anchors sizeDelta is added to the parent's size: 1920 - 40 and 1080 - 40, in
  // canvas units rather than pixels.
  EXPECT_EQ(panel.size(), Vec2(1880, 1040));
  EXPECT_TRUE(dot.ContainsScreenPoint({45, 45}));
  EXPECT_FALSE(dot.ContainsScreenPoint({61, 45}));
  EXPECT_EQ(dot.ScreenToLocalPoint({50, 50}), Vec2(0, 0));
}

TEST(RectLayout, ElementsFollowTheirAnchorsWhenTheScreenChanges) {
  UiWorld ui;
  RectTransform& button = ui.Element("Button", {-100, 100}, {80, 80}, {1, 0});
  ui.Frame();
  ExpectRect(button.GetScreenRect(), {1780, 60}, {80, 80});

  ui.input.SetScreenSize(2400, 1080);  // a wider phone, same height
  // Matching the height keeps the scale at 1080 / 1080 = 1; by width it would be 2400 / 1920 =
  // 1.25 and the 80-unit button would grow to 100 pixels.
  ui.canvas->matchWidthOrHeight = 1;
  ui.Frame();
  ExpectRect(UiLayout::ScreenRect(button), {2260, 60}, {80, 80});
  EXPECT_EQ(button.anchoredPosition, Vec2(-100, 100));
}

TEST(RectLayout, TheTransformAndTheAnchoredPositionStayInStep) {
  UiWorld ui;
  RectTransform& icon = ui.Element("Icon", {0, 0}, {50, 50});
  ui.Frame();
  EXPECT_EQ(icon.transform().position(), Vec3(960, 540, 0)) << "world space is screen pixels";

  // Moved on screen (a dragged icon): the anchored position follows.
  icon.transform().SetPosition({1000, 600, 0});
  // The frame carries the Transform's new place back into anchoredPosition: 1000 - 960 = 40 and
  // 600 - 540 = 60 from the centre anchor.
  ui.Frame();
  EXPECT_NEAR(icon.anchoredPosition.x, 40, 1e-3f);
  EXPECT_NEAR(icon.anchoredPosition.y, 60, 1e-3f);

  // Set by code: the Transform follows at once.
  icon.SetAnchoredPosition({-60, 0});
  EXPECT_EQ(icon.transform().position(), Vec3(900, 540, 0));

  // A position tween moves it like any object; the rectangle goes along.
  Tween::Move(icon.transform(), {960, 540, 0}, 0.1f);
  ui.Frame(10);
  ExpectRect(icon.GetScreenRect(), {935, 515}, {50, 50});
  EXPECT_NEAR(icon.anchoredPosition.x, 0, 1e-3f);
}

// A component that notes where its element is when it is created, as a page swiper does.
struct PositionAtCreation : Component {
  // Starts at a value the expected position can't equal, so an Awake that never ran fails the
  // test.
  Vec3 seen{-1};
  void Awake() override { seen = transform().position(); }
};

TEST(RectLayout, AnElementIsInPlaceWhenItsCreationCallsRun) {
  UiWorld ui;
  // CreateUnbuilt holds back Awake until Build, which leaves room to set the anchors and position
  // first; the probe then has to see the laid-out place with no frame run.
  GameObject& panel = ui.engine.scene().CreateUnbuilt("Panel", &ui.root().transform());
  auto* rt = panel.AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->anchoredPosition = {100, 50};
  auto* probe = panel.AddComponent<PositionAtCreation>();
  ui.engine.scene().Build(panel);
  EXPECT_EQ(probe->seen, Vec3(100, 50, 0));
}

TEST(RectLayout, ScaleShrinksTheRectangleAroundThePivot) {
  UiWorld ui;
  RectTransform& popup = ui.Element("Popup", {0, 0}, {200, 100});
  popup.transform().SetLocalScale(Vec3(0.5f));
  ExpectRect(popup.GetScreenRect(), {910, 515}, {100, 50});
}

TEST(Graphics, ListBackToFrontWithGroupAlphaAndClipping) {
  UiWorld ui;
  RectTransform& popup = ui.Element("Popup", {0, 0}, {400, 300});
  popup.gameObject().AddComponent<Canvas>()->overrideSorting = true;
  popup.GetComponent<Canvas>()->sortingOrder = 1;
  RectTransform& hud = ui.Element("Hud", {0, 0}, {1920, 1080});
  hud.gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  RectTransform& view = ui.Element("View", hud, {0, 0}, {200, 200});
  view.gameObject().AddComponent<RectMask2D>();
  view.gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  // Centred at y 540 + 150, the row spans 590 to 790 while the view's mask ends at 640: only its
  // lowest 50 pixels are inside, yet screenRect stays whole and clip is reported separately.
  ui.Element("Row", view, {0, 150}, {200, 200});
  ui.Element("Hidden", hud, {0, 0}, {10, 10}).gameObject().SetActive(false);
  ui.Frame();

  std::vector<UiGraphic> list = UiLayout::Graphics(ui.engine.scene());
  ASSERT_EQ(list.size(), 4u);
  const char* order[] = {"Hud", "View", "Row", "Popup"};  // the popup's canvas sorts last
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list[i].graphic->name(), order[i]);
  EXPECT_EQ(list[0].alpha, 0.5f);
  EXPECT_EQ(list[2].alpha, 0.25f) << "groups multiply";
  EXPECT_FALSE(list[1].clipped) << "a mask clips what is below it, not itself";
  EXPECT_TRUE(list[2].clipped);
  ExpectRect(list[2].clip, {860, 440}, {200, 200});
  ExpectRect(list[2].screenRect, {860, 590}, {200, 200});
  EXPECT_EQ(list[3].sortingOrder, 1);
}

TEST(LayoutGroups, AColumnStacksChildrenFromTheTop) {
  UiWorld ui;
  RectTransform& list = ui.Element("List", {0, 0}, {300, 400});
  auto* column = list.gameObject().AddComponent<VerticalLayoutGroup>();
  column->padding = {10, 10, 20, 0};
  column->spacing = 5;
  column->childForceExpandHeight = false;
  column->childControlWidth = true;  // rows fill the width inside the padding
  RectTransform& a = ui.Element("A", list, {0, 0}, {50, 40});
  RectTransform& hidden = ui.Element("Hidden", list, {0, 0}, {50, 1000});
  hidden.gameObject().SetActive(false);
  RectTransform& b = ui.Element("B", list, {0, 0}, {50, 60});
  ui.Frame();
  // The list spans x 810..1110, y 340..740 on screen.
  ExpectRect(UiLayout::ScreenRect(a), {820, 680}, {280, 40});
  // Below A's bottom edge at 680 come the 5-unit gap and 60 units of row: 615. The inactive child
  // adds neither its 1000 units nor a second gap.
  ExpectRect(UiLayout::ScreenRect(b), {820, 615}, {280, 60});
}

TEST(LayoutGroups, ARowSplitsItsWidthWhenItControlsAndExpands) {
  UiWorld ui;
  RectTransform& bar = ui.Element("Bar", {0, 0}, {310, 50});
  auto* row = bar.gameObject().AddComponent<HorizontalLayoutGroup>();
  row->spacing = 5;
  row->childControlWidth = row->childControlHeight = true;
  RectTransform* tabs[3];
  for (int i = 0; i < 3; ++i) tabs[i] = &ui.Element("Tab", bar, {0, 0}, {10, 10});
  Rect r[3];
  // (310 - 2 * 5) / 3 gives 100 a tab, a step of 105. Frame isn't called before these reads, so
  // the row's placement must reach them without it.
  for (int i = 0; i < 3; ++i) r[i] = tabs[i]->GetScreenRect();
  for (int i = 0; i < 3; ++i) ExpectRect(r[i], {805.0f + i * 105.0f, 515}, {100, 50});
}

TEST(LayoutGroups, AGridFillsRowsOfCells) {
  UiWorld ui;
  RectTransform& slots = ui.Element("Slots", {0, 0}, {230, 400});
  auto* grid = slots.gameObject().AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 80};
  grid->spacing = {10, 10};
  grid->padding = {5, 5, 5, 5};
  RectTransform* cells[5];
  for (int i = 0; i < 5; ++i) cells[i] = &ui.Element("Slot", slots, {0, 0}, {1, 1});
  ui.Frame();
  // Two columns fit in 220 units; the slots area spans x 845..1075, y 340..740.
  const Vec2 expectedMin[5] = {{850, 655}, {960, 655}, {850, 565}, {960, 565}, {850, 475}};
  for (int i = 0; i < 5; ++i)
    ExpectRect(UiLayout::ScreenRect(*cells[i]), expectedMin[i], {100, 80});

  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 1;
  grid->startCorner = GridLayoutGroup::Corner::LowerLeft;
  ui.Frame();
  // From the lower left, slot 0 takes the bottom of five rows, two 90-unit steps below the old
  // third row. The block still hangs from the top, so its 450 units run past the 400-unit area.
  ExpectRect(UiLayout::ScreenRect(*cells[0]), {850, 475 - 2 * 90.0f}, {100, 80});
  EXPECT_EQ(grid->PreferredSize(), Vec2(110, 5 * 80 + 4 * 10 + 10));

  // Cells of no size (a layout still being authored) fit in one row rather than breaking.
  grid->constraint = GridLayoutGroup::Constraint::Flexible;
  // With cell and gap both zero the column step is zero, so a column count can't come from
  // dividing by it. The preferred size falls to the padding alone, 5 + 5 each way.
  grid->cellSize = grid->spacing = {0, 0};
  ui.Frame();
  EXPECT_EQ(grid->PreferredSize(), Vec2(10, 10));
}

TEST(LayoutGroups, ContentGrowsWithItsRows) {
  UiWorld ui;
  RectTransform& content = ui.Element("Content", {0, 0}, {200, 0}, {0.5f, 1});
  // With the pivot on the top edge the fitted height grows downward: the top stays at 1080 while
  // the bottom drops to 850.
  content.pivot = {0.5f, 1};
  content.gameObject().AddComponent<VerticalLayoutGroup>()->spacing = 10;
  content.gameObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  for (int i = 0; i < 4; ++i) ui.Element("Row", content, {0, 0}, {200, 50});
  ui.Frame();
  EXPECT_EQ(content.size(), Vec2(200, 4 * 50 + 3 * 10));
  ExpectRect(content.GetScreenRect(), {860, 1080 - 230}, {200, 230});
}

}  // namespace
}  // namespace engine
