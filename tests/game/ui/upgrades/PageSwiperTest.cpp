// The page swiper: a drag moves the panel with the finger; past the threshold it glides to
// the next or previous page, short of it back, also while the game is paused.

#include <gtest/gtest.h>

#include "../../../engine/ui/UiWorld.h"
#include "engine/core/Time.h"
#include "game/ui/upgrades/PageSwiper.h"

namespace {

using engine::Vec2;

// Three screen-wide pages side by side on a 1000 x 500 screen, with an indicator each.
class PageSwiperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RectTransform& panel = ui.Element("Panel", {0, 0}, {0, 0});
    panel.anchorMin = {0, 0};
    panel.anchorMax = {3, 1};
    panel.pivot = {0, 0.5f};
    for (int i = 0; i < 3; ++i)
      indicators[i] = ui.Element("Dot " + std::to_string(i), {40.0f * i, 40}, {20, 20}, {0.5f, 0})
                          .GetComponent<engine::Image>();
    ui.Frame();
    // Filled in before it wakes, as loading does.
    panel.gameObject().SetActive(false);
    swiper = panel.gameObject().AddComponent<PageSwiper>();
    swiper->totalPages = 3;
    for (engine::Image* dot : indicators) swiper->pages.push_back(dot);
    swiper->onPageChanged.AddListener([this](int page) { reported = page; });
    panel.gameObject().SetActive(true);
    ui.Frame();
  }
  void TearDown() override { engine::Time::SetTimeScale(1); }

  // A drag of `fraction` of the screen's width, leftwards when positive, ended at once.
  void Drag(float fraction) {
    const float from = fraction > 0 ? 900 : 100;
    ui.Press(0, {from, 250});
    for (int step = 1; step <= 5; ++step)
      ui.Move(0, {from - kWidth * fraction * float(step) / 5, 250});
    ui.Release(0);
  }
  float PanelX() { return swiper->transform().position().x; }
  void Glide() { ui.Frame(40); }

  static constexpr float kWidth = 1000;
  static constexpr float kPixel = 0.01f;  // placing through the canvas's scale rounds a little
  engine::testing::UiWorld ui{{kWidth, 500}};
  engine::Image* indicators[3] = {};
  PageSwiper* swiper = nullptr;
  int reported = -1;
};

TEST_F(PageSwiperTest, ItStartsOnPageOneWithItsIndicatorLarge) {
  EXPECT_NEAR(swiper->panelLocation.x, 0, kPixel);
  EXPECT_FLOAT_EQ(indicators[0]->transform().localScale().x, 1.2f);
  EXPECT_FLOAT_EQ(indicators[0]->color.a, 1);
  EXPECT_FLOAT_EQ(indicators[1]->transform().localScale().x, 0.95f);
  EXPECT_FLOAT_EQ(indicators[1]->color.a, 55 / 255.f);
}

TEST_F(PageSwiperTest, TheFingerCarriesThePanel) {
  ui.Press(0, {800, 250});
  ui.Move(0, {700, 250});
  ui.Move(0, {650, 250});
  EXPECT_NEAR(PanelX(), -150, kPixel);
  EXPECT_FLOAT_EQ(swiper->transform().position().y, swiper->panelLocation.y);
  ui.Release(0);
}

TEST_F(PageSwiperTest, DragsChangePageOnlyFromTheThresholdOnAndNeverPastTheEnds) {
  struct Case {
    int fromPage;
    float drag;  // of the screen's width, positive to the left
    int page;
  };
  const Case cases[] = {
      {1, 0.15f, 1}, {1, 0.2f, 2},  {1, 0.6f, 2},  {2, -0.19f, 2}, {2, -0.2f, 1},
      {3, 0.5f, 3},  {1, -0.5f, 1}, {2, 0.25f, 3}, {3, -0.3f, 2},
  };
  for (const Case& c : cases) {
    swiper->GoToPage(c.fromPage);
    Glide();
    ASSERT_NEAR(PanelX(), -kWidth * float(c.fromPage - 1), kPixel);
    Drag(c.drag);
    Glide();
    EXPECT_EQ(swiper->currentPage, c.page) << c.fromPage << " by " << c.drag;
    EXPECT_NEAR(PanelX(), -kWidth * float(c.page - 1), kPixel) << c.fromPage << " by " << c.drag;
    EXPECT_NEAR(swiper->panelLocation.x, -kWidth * float(c.page - 1), kPixel);
    EXPECT_EQ(reported, c.page - 1);
    EXPECT_FLOAT_EQ(indicators[c.page - 1]->transform().localScale().x, 1.2f);
  }
}

TEST_F(PageSwiperTest, TheGlideRunsOnRealTimeAndEndsExactlyOnThePage) {
  engine::Time::SetTimeScale(0);
  Drag(0.3f);
  // Smooth: slow at both ends, past halfway at the half of its 0.5 s.
  const float start = PanelX();
  ui.Frame(14);
  EXPECT_LT(PanelX(), start - 0.4f * (kWidth + start));
  EXPECT_GT(PanelX(), -kWidth);
  ui.Frame(20);
  EXPECT_NEAR(PanelX(), -kWidth, kPixel);
  EXPECT_EQ(swiper->currentPage, 2);
}

TEST_F(PageSwiperTest, HiddenMidGlideItRestsOnItsPage) {
  Drag(0.3f);
  ui.Frame(5);
  swiper->gameObject().SetActive(false);
  swiper->gameObject().SetActive(true);
  ui.Frame();
  EXPECT_NEAR(PanelX(), -kWidth, kPixel);
}

// The upgrade tree shrinks to nothing before it is hidden: reopened, it shows the page it
// was left on, not one thousands of pixels away.
TEST_F(PageSwiperTest, HiddenWhileShrunkItComesBackOnItsPage) {
  Drag(0.3f);
  Glide();
  engine::Transform& screen = *swiper->transform().parent();
  for (float shrunk : {0.5f, 0.01f}) {
    screen.SetLocalScale(engine::Vec3(shrunk));
    swiper->gameObject().SetActive(false);
    screen.SetLocalScale(engine::Vec3(1));
    swiper->gameObject().SetActive(true);
    ui.Frame();
    EXPECT_NEAR(PanelX(), -kWidth, kPixel) << "hidden at scale " << shrunk;
    EXPECT_EQ(swiper->currentPage, 2);
  }
}

}  // namespace
