// The settings' controls: a slider follows the finger along its track, a switch flips on a
// tap, and an element mirrored left to right swaps sides.

#include <gtest/gtest.h>

#include <vector>

#include "UiWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

using testing::UiWorld;

// A slider 400 units wide at the centre of a 1920x1080 screen: its left edge at x 760.
struct SliderWorld : UiWorld {
  RectTransform& track = Element("Slider", {0, 0}, {400, 60});
  RectTransform& fill = Element("Fill", track, {0, 0}, {0, 0});
  RectTransform& knob = Element("Knob", track, {0, 0}, {40, 40});
  Slider* slider = nullptr;
  std::vector<float> heard;

  SliderWorld() {
    slider = track.gameObject().AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 2;
    slider->fill = &fill;
    slider->handle = &knob;
    slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
    Frame();
  }
};

TEST(Slider, APressSetsTheValueWhereItLandsAndADragFollows) {
  SliderWorld w;
  w.Press(0, {860, 540});  // a quarter along
  EXPECT_FLOAT_EQ(w.slider->value, 0.5f);
  EXPECT_FLOAT_EQ(w.fill.anchorMax.x, 0.25f);
  EXPECT_FLOAT_EQ(w.knob.anchorMin.x, 0.25f);
  w.Move(0, {1060, 540});
  EXPECT_FLOAT_EQ(w.slider->value, 1.5f);
  w.Move(0, {1500, 540});  // past the end, still held
  EXPECT_FLOAT_EQ(w.slider->value, 2.0f);
  w.Release(0);
  EXPECT_EQ(w.heard, (std::vector<float>{0.5f, 1.5f, 2.0f}));
  // The knob sits at the value on screen.
  EXPECT_NEAR(w.knob.GetScreenRect().center().x, 1160, 0.5f);
}

TEST(Slider, ValuesAreClampedAndSteppedAndOnlyChangesAreHeard) {
  struct Case {
    float step, set, expected;
  };
  for (const Case& c : {Case{0, -1, 0}, Case{0, 5, 2}, Case{0.5f, 0.7f, 0.5f},
                        Case{0.5f, 0.8f, 1.0f}, Case{0.25f, 1.9f, 2.0f}}) {
    SliderWorld w;
    w.slider->step = c.step;
    w.slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(w.slider->value, c.expected) << "step " << c.step << ", set " << c.set;
  }
  SliderWorld w;
  w.slider->SetValue(1);
  w.slider->SetValue(1);
  w.slider->SetValueWithoutNotify(2);
  EXPECT_EQ(w.heard, std::vector<float>{1});
  EXPECT_FLOAT_EQ(w.fill.anchorMax.x, 1.0f) << "shown without being heard";
}

TEST(Slider, AGroupThatTurnsInteractionOffHoldsIt) {
  SliderWorld w;
  w.track.gameObject().AddComponent<CanvasGroup>()->interactable = false;
  w.Press(0, {1060, 540});
  w.Release(0);
  EXPECT_FLOAT_EQ(w.slider->value, 0.0f);
  EXPECT_TRUE(w.heard.empty());
}

TEST(Toggle, ATapFlipsItAndMovesTheKnobToTheOtherEnd) {
  UiWorld w;
  RectTransform& body = w.Element("Switch", {0, 0}, {120, 60});
  RectTransform& knob = w.Element("Knob", body, {6, 0}, {48, 48}, {0, 0.5f}, false);
  auto* toggle = body.gameObject().AddComponent<Toggle>();
  toggle->knob = &knob;
  toggle->background = body.gameObject().GetComponent<Image>();
  std::vector<bool> heard;
  toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
  toggle->SetIsOnWithoutNotify(false);  // shows the parts given after it woke
  w.Frame();
  EXPECT_EQ(toggle->background->color, toggle->offColor);

  w.Press(0, {960, 540});
  w.Release(0);
  EXPECT_TRUE(toggle->isOn);
  EXPECT_EQ(toggle->background->color, toggle->onColor);
  w.Frame();
  // On, the knob keeps its inset from the right end: 1020 - 6 - 48 / 2.
  EXPECT_NEAR(knob.GetScreenRect().center().x, 990, 0.5f);

  w.Press(0, {960, 540});
  w.Release(0);
  w.Frame();
  EXPECT_FALSE(toggle->isOn);
  EXPECT_NEAR(knob.GetScreenRect().center().x, 930, 0.5f);
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(RectTransform, MirroringSwapsSidesAndTwiceRestores) {
  UiWorld w;
  RectTransform& stick = w.Element("Stick", {270, 200}, {300, 300}, {0, 0});
  RectTransform& half = w.Element("Half", {0, 0}, {0, 0});
  half.anchorMin = {0.5f, 0};
  half.anchorMax = {1, 1};
  w.Frame();
  stick.MirrorHorizontally();
  half.MirrorHorizontally();
  w.Frame();
  EXPECT_NEAR(stick.GetScreenRect().center().x, 1920 - 270, 0.5f);
  EXPECT_EQ(half.GetScreenRect().min.x, 0);
  EXPECT_EQ(half.GetScreenRect().max().x, 960);

  stick.MirrorHorizontally();
  w.Frame();
  EXPECT_NEAR(stick.GetScreenRect().center().x, 270, 0.5f);
}

}  // namespace
}  // namespace engine
