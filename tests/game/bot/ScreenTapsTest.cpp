/*
 * Looks up elements on a small canvas, finds free points on them, and plays taps, double taps and
 * drags that are queued first and then handed out one input event per step. The events pass
 * through the engine's input and UI, so the tests judge a gesture by the clicks, taps and drops
 * that arrive. Where a rectangle or tap point is asked for, a frame is run first, after the
 * elements are made or resized.
 */
#include "game/bot/ScreenTaps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/TapDetector.h"
#include "engine/ui/Text.h"

namespace {

using engine::InputEvent;
using engine::RectTransform;
using engine::Vec2;

// Keeps the name of the object that was dropped on it. It stays empty when no drop arrives, and
// also when one arrives without a dragged object.
struct Drop : engine::Component, engine::IDropHandler {
  std::string dropped;
  void OnDrop(engine::PointerEventData& e) override {
    dropped = e.pointerDrag ? e.pointerDrag->name : "";
  }
};
// The handlers do nothing; they are there to make the element a drag source, so that the drop has
// a pointerDrag to name.
struct Drag : engine::Component,
              engine::IBeginDragHandler,
              engine::IDragHandler,
              engine::IEndDragHandler {
  void OnBeginDrag(engine::PointerEventData&) override {}
  void OnDrag(engine::PointerEventData&) override {}
  void OnEndDrag(engine::PointerEventData&) override {}
};

// A phone-sized screen on a canvas of half its resolution: canvas units are two pixels.
class ScreenTapsTest : public ::testing::Test {
 protected:
  ScreenTapsTest() {
    input.SetScreenSize(1280, 720);
    canvas = engine.scene().CreateObject("Canvas").AddComponent<engine::Canvas>();
    canvas->referenceResolution = {640, 360};
    engine.System<engine::EventSystem>();
  }

  // Adds an element below `parent`, or directly below the canvas when none is given. Positions on
  // the canvas count in canvas units from its centre, with y upwards. The Image gives the element
  // a surface that a tap can hit.
  RectTransform& Element(const std::string& name, Vec2 position, Vec2 size,
                         RectTransform* parent = nullptr) {
    auto& o = engine.scene().CreateObject(
        name, &(parent ? *parent : *canvas->GetComponent<RectTransform>()).transform());
    auto* rect = o.AddComponent<RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    o.AddComponent<engine::Image>();
    return *rect;
  }
  // The text sits on the same object as the image, so a search by text yields this very rectangle.
  RectTransform& Labelled(const std::string& name, const std::string& text, Vec2 position) {
    RectTransform& rect = Element(name, position, {80, 30});
    rect.gameObject().AddComponent<engine::Text>()->text = text;
    return rect;
  }

  // Plays the gestures queued on `taps` to their end, one frame per step.
  int Play(ScreenTaps& taps) {
    // The gesture has to be queued before the call; when the queue is not busy the loop is skipped
    // and the result is 0. The count lets a test check how many frames a gesture lasts.
    int frames = 0;
    while (taps.busy()) {
      std::vector<InputEvent> events;
      taps.Step(events);
      EXPECT_EQ(events.size(), 1u) << "one event a frame";
      // Applied before the frame runs, so that this frame already handles the event.
      for (const InputEvent& e : events) input.Apply(e);
      engine.Frame(1 / 60.f);
      ++frames;
    }
    return frames;
  }

  engine::Engine engine;
  // Must stay below `engine`: members are initialised in the order of their declaration, and this
  // one is fetched from it.
  engine::Input& input = engine.System<engine::Input>();
  engine::Canvas* canvas = nullptr;
};

TEST_F(ScreenTapsTest, FindsShownElementsByNameComponentAndText) {
  // Carries the same text as the shown button and is made before it, so the search by text has to
  // pass over it.
  RectTransform& hidden = Labelled("Craft", "Craft", {0, 100});
  hidden.gameObject().SetActive(false);
  RectTransform& craft = Labelled("CraftButton", "Craft", {0, 0});
  RectTransform& back = Labelled("Back", "Back", {-200, 140});
  back.gameObject().AddComponent<engine::Button>();
  // One side of zero is enough to leave no area: 0 by 40.
  Element("Flat", {0, -100}, {0, 40});
  engine.Frame(1 / 60.f);
  auto& scene = engine.scene();

  EXPECT_EQ(ScreenTaps::FindByName(scene, "CraftButton"), &craft);
  EXPECT_EQ(ScreenTaps::FindByName(scene, "Craft"), nullptr) << "inactive elements are not shown";
  EXPECT_EQ(ScreenTaps::FindByName(scene, "Flat"), nullptr) << "nor those without an area";
  EXPECT_EQ(ScreenTaps::FindByText(scene, "Craft"), &craft);
  EXPECT_EQ(ScreenTaps::FindByText(scene, "Craf"), nullptr) << "the whole text must match";
  EXPECT_EQ(ScreenTaps::FindByComponent<engine::Button>(scene), &back);
  EXPECT_EQ(ScreenTaps::FindAllByName(canvas->gameObject(), "Back").size(), 1u);
  EXPECT_EQ(ScreenTaps::FindByName(back.gameObject(), "Back"), nullptr) << "only below it";
  EXPECT_EQ(ScreenTaps::FindByName(canvas->gameObject(), "Back"), &back);
}

TEST_F(ScreenTapsTest, RectanglesAreScreenPixelsFromTheCanvasLayout) {
  RectTransform& box = Element("Box", {100, -50}, {40, 20});
  engine.Frame(1 / 60.f);
  const engine::Rect r = ScreenTaps::ScreenRect(box);
  // Centre (640 + 200, 360 - 100), size doubled.
  EXPECT_FLOAT_EQ(r.min.x, 800);
  // The centre is (840, 260) and half the size is (40, 20), which puts the minimum corner at (800,
  // 240).
  EXPECT_FLOAT_EQ(r.min.y, 240);
  EXPECT_FLOAT_EQ(r.width(), 80);
  EXPECT_FLOAT_EQ(r.height(), 40);
}

TEST_F(ScreenTapsTest, ATapPointAvoidsWhatIsDrawnOverTheElement) {
  RectTransform& button = Element("Button", {0, 0}, {100, 40});
  RectTransform& cover = Element("Cover", {0, 0}, {30, 40});           // over its middle
  RectTransform& child = Element("Icon", {35, 0}, {20, 20}, &button);  // beside the cover
  engine.Frame(1 / 60.f);
  // In canvas units the button spans x from -50 to 50, the cover -15 to 15 and the icon 25 to 45.
  // The middle is taken, so the point has to come from one of the sides.
  const auto at = ScreenTaps::TapPoint(button);
  ASSERT_TRUE(at);
  EXPECT_FALSE(ScreenTaps::ScreenRect(cover).Contains(*at));
  EXPECT_TRUE(ScreenTaps::ScreenRect(button).Contains(*at));
  EXPECT_TRUE(ScreenTaps::TapPoint(child)) << "a hit on a child reaches the element";

  // At 120 by 60 it exceeds the button's 100 by 40 on both axes, so no strip is left to tap.
  cover.sizeDelta = {120, 60};  // now it hides the whole button
  engine.Frame(1 / 60.f);
  EXPECT_FALSE(ScreenTaps::TapPoint(button));
  // Its centre falls at pixel 640 + 2 * 500 = 1640, beyond the right edge at 1280.
  RectTransform& offscreen = Element("Away", {500, 0}, {40, 40});
  engine.Frame(1 / 60.f);
  EXPECT_FALSE(ScreenTaps::TapPoint(offscreen));
}

TEST_F(ScreenTapsTest, ATapClicksTheButtonDownOneFrameUpTheNext) {
  RectTransform& rect = Labelled("Buy", "Buy", {50, 50});
  auto* button = rect.gameObject().AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  engine.Frame(1 / 60.f);

  ScreenTaps taps;
  ASSERT_TRUE(taps.Tap(rect));
  EXPECT_EQ(Play(taps), 2);
  EXPECT_EQ(clicks, 1);
  // The touch count is read one frame after the release, not in the release frame itself.
  engine.Frame(1 / 60.f);
  EXPECT_EQ(engine::Input::touchCount(), 0) << "the finger is lifted";
}

TEST_F(ScreenTapsTest, ADoubleTapReachesTheDoubleTapHandler) {
  RectTransform& rect = Element("Medkit", {0, 0}, {60, 60});
  auto* detector = rect.gameObject().AddComponent<engine::TapDetector>();
  int taps = 0, doubles = 0;
  detector->onTap.AddListener([&] { ++taps; });
  detector->onDoubleTap.AddListener([&] { ++doubles; });
  engine.Frame(1 / 60.f);

  ScreenTaps tapper;
  ASSERT_TRUE(tapper.DoubleTap(rect));
  // Two taps of two frames each. Both are reported as taps as well, and the pair adds a single
  // double tap.
  EXPECT_EQ(Play(tapper), 4);
  EXPECT_EQ(taps, 2);
  EXPECT_EQ(doubles, 1);
}

TEST_F(ScreenTapsTest, ADragCarriesOneElementOntoAnother) {
  RectTransform& item = Element("Medkit", {-200, 0}, {40, 40});
  item.gameObject().AddComponent<Drag>();
  RectTransform& target = Element("BuyTarget", {200, 0}, {80, 80});
  auto* drop = target.gameObject().AddComponent<Drop>();
  engine.Frame(1 / 60.f);

  ScreenTaps taps;
  ASSERT_TRUE(taps.Drag(item, target, 4));
  EXPECT_EQ(Play(taps), 7) << "down, four moves, a still frame, up";
  EXPECT_EQ(drop->dropped, "Medkit");
}

TEST_F(ScreenTapsTest, CancelLiftsAFingerThatIsDown) {
  // The argument is the touch id that the events carry, checked below.
  ScreenTaps taps(3);
  taps.Drag(Vec2{100, 100}, Vec2{300, 100});
  std::vector<InputEvent> events;
  taps.Step(events);
  // Appends to the list that already holds the event of the first step, so the cancel is
  // events[1]. It also drops the rest of the drag, which is why the task is no longer busy.
  taps.Cancel(events);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].kind, InputEvent::Kind::TouchCancel);
  EXPECT_EQ(events[1].id, 3);
  EXPECT_FALSE(taps.busy());
  events.clear();
  taps.Cancel(events);
  EXPECT_TRUE(events.empty()) << "nothing to lift";
}

}  // namespace
