/*
 * Drives simulated touches and a mouse through a small UI scene and checks which objects receive
 * pointer events, and in what order. Recorder components append a line to one shared log for each
 * event that reaches them, and Take() hands that log over and empties it, so an expectation covers
 * only what happened since the last Take(). Press, Move and Release each run a frame themselves,
 * while changes made straight on ui.input or on a component show up after the next frame. Elements
 * are placed relative to the centre of a 1920 x 1080 screen, so {0, 0} is pixel (960, 540).
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using testing::UiWorld;
using Log = std::vector<std::string>;

// Handlers that write what reaches them: "<event> <object> <pointer id>".
struct Recorder : Component {
  // Points at the fixture's log. Write() dereferences it unchecked, so it has to be set before the
  // first event arrives; Add() does that right after creating the component.
  Log* log = nullptr;
  void Write(const char* what, const PointerEventData& e) {
    log->push_back(std::string(what) + " " + name() + " " + std::to_string(e.pointerId));
  }
};
struct Pressable : Recorder, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
  void OnPointerDown(PointerEventData& e) override { Write("down", e); }
  void OnPointerUp(PointerEventData& e) override { Write("up", e); }
  void OnPointerClick(PointerEventData& e) override { Write("click", e); }
};
// Takes clicks but no presses, so a tap on it logs a single "click" line and no "down" or "up".
struct Clickable : Recorder, IPointerClickHandler {
  void OnPointerClick(PointerEventData& e) override { Write("click", e); }
};
struct Draggable : Recorder, IBeginDragHandler, IDragHandler, IEndDragHandler {
  // The movement reported with the latest OnDrag, kept because the log holds only names and ids.
  Vec2 lastDelta{0.0f};
  void OnBeginDrag(PointerEventData& e) override { Write("begin", e); }
  void OnDrag(PointerEventData& e) override {
    Write("drag", e);
    lastDelta = e.delta;
  }
  void OnEndDrag(PointerEventData& e) override { Write("end", e); }
};
// Keeps the name of the object being dragged at the moment of the drop, or an empty string when
// the event carries none.
struct DropZone : Recorder, IDropHandler {
  std::string dropped;
  void OnDrop(PointerEventData& e) override {
    Write("drop", e);
    dropped = e.pointerDrag ? e.pointerDrag->name : "";
  }
};

class EventSystemTest : public ::testing::Test {
 protected:
  // Adds a recorder to the element and connects it to the log. Several recorders on one element
  // share its name in the log, so their lines differ only in the event word.
  template <class R>
  R& Add(RectTransform& element) {
    R* r = element.gameObject().AddComponent<R>();
    r->log = &log;
    return *r;
  }
  // Leaves the log empty. Calling it without using the result discards the events of a test's
  // setup steps.
  Log Take() { return std::exchange(log, {}); }

  UiWorld ui;
  Log log;
};

TEST_F(EventSystemTest, TheTopmostElementCatchesTheHit) {
  RectTransform& back = ui.Element("Back", {0, 0}, {400, 400});
  RectTransform& front = ui.Element("Front", {0, 0}, {100, 100});
  RectTransform& label = ui.Element("Label", front, {0, 0}, {100, 100}, {0.5f, 0.5f}, false);
  label.gameObject().AddComponent<Text>()->raycastTarget = false;  // lets hits through
  ui.Frame();
  EventSystem& events = *EventSystem::Current();
  EXPECT_EQ(events.RaycastAt({960, 540}), &front.gameObject()) << "later siblings are on top";
  // 160 pixels left of the centre: inside Back, which reaches 200 to each side, but outside Front,
  // which reaches 50.
  EXPECT_EQ(events.RaycastAt({800, 540}), &back.gameObject());
  EXPECT_EQ(events.RaycastAt({100, 100}), nullptr);

  front.GetComponent<Image>()->raycastTarget = false;
  ui.Frame();
  EXPECT_EQ(events.RaycastAt({960, 540}), &back.gameObject());

  // Front catches hits again here, so that the group added next is the only thing that can let the
  // ray through.
  front.GetComponent<Image>()->raycastTarget = true;
  front.gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
  ui.Frame();
  EXPECT_EQ(events.RaycastAt({960, 540}), &back.gameObject()) << "the group lets hits through";

  front.gameObject().SetActive(false);
  ui.Frame();
  EXPECT_EQ(events.RaycastAt({960, 540}), &back.gameObject());
}

TEST_F(EventSystemTest, AHigherSortingOrderWinsOverHierarchyOrder) {
  RectTransform& popup = ui.Element("Popup", {0, 0}, {100, 100});
  // The popup's canvas gets the higher order first, so it wins although the Hud canvas was created
  // later; raising the Hud to 6 then turns the result around.
  ui.canvas->sortingOrder = 5;
  GameObject& second = ui.engine.scene().CreateObject("Hud");
  Canvas* hudCanvas = second.AddComponent<Canvas>();
  RectTransform& hudButton =
      ui.Element("HudButton", *second.GetComponent<RectTransform>(), {0, 0}, {100, 100});
  ui.Frame();
  EXPECT_EQ(EventSystem::Current()->RaycastAt({960, 540}), &popup.gameObject());
  hudCanvas->sortingOrder = 6;
  ui.Frame();
  EXPECT_EQ(EventSystem::Current()->RaycastAt({960, 540}), &hudButton.gameObject());
}

TEST_F(EventSystemTest, ATapPressesReleasesAndClicks) {
  RectTransform& button = ui.Element("Button", {0, 0}, {100, 100});
  Add<Pressable>(button);
  ui.Press(0, {960, 540});
  EXPECT_EQ(Take(), Log{"down Button 0"});
  // A shift of (5, 5) is about 7 pixels, short of the 10 that start a drag, and it stays on the
  // button, so the tap still clicks.
  ui.Move(0, {965, 545});
  ui.Release(0);
  EXPECT_EQ(Take(), (Log{"up Button 0", "click Button 0"}));
}

// With no finger down the frames list no graphics to hit; the first press lists them afresh.
TEST_F(EventSystemTest, APressLandsWhereTheUiMovedWhileNoFingerWasDown) {
  RectTransform& button = ui.Element("Button", {0, 0}, {100, 100});
  Add<Pressable>(button);
  ui.Frame(3);
  // The button now covers x from 1210 to 1310, so a press at 960 would hit it only if stale
  // positions were used.
  button.anchoredPosition = {300, 0};
  ui.Frame(3);
  ui.Press(0, {960, 540});
  ui.Release(0);
  EXPECT_EQ(Take(), Log{}) << "the button has left the middle";
  ui.Frame(3);
  ui.input.SetScreenSize(1280, 720);  // the phone turned while no finger was down
  ui.Frame(3);
  // The canvas shrinks with the screen: 300 units become 300 * 720 / 1080 = 200 pixels, which puts
  // the button's centre at x = 840.
  ui.Press(1, {640 + 300 * 720 / 1080.f, 360});
  EXPECT_EQ(Take(), Log{"down Button 1"});
}

TEST_F(EventSystemTest, ReleasingAwayFromThePressedElementDoesNotClick) {
  RectTransform& button = ui.Element("Button", {0, 0}, {100, 100});
  Add<Pressable>(button);
  ui.Press(0, {960, 540});
  // The finger ends 340 pixels away from the button. The "up" still goes to the element that was
  // pressed, but a click also needs the release to be over it.
  ui.Move(0, {1300, 540});
  ui.Release(0);
  EXPECT_EQ(Take(), (Log{"down Button 0", "up Button 0"}));
}

TEST_F(EventSystemTest, EventsBubbleToTheFirstParentThatHandlesThem) {
  RectTransform& slot = ui.Element("Slot", {0, 0}, {100, 100});
  ui.Element("Icon", slot, {0, 0}, {80, 80});
  Add<Clickable>(slot);
  ui.Press(0, {960, 540});
  ui.Release(0);
  EXPECT_EQ(Take(), Log{"click Slot 0"});
}

TEST_F(EventSystemTest, DraggingAnIconOntoATargetDropsIt) {
  RectTransform& icon = ui.Element("Icon", {-300, 0}, {80, 80});
  RectTransform& target = ui.Element("Target", {300, 0}, {120, 120});
  Draggable& drag = Add<Draggable>(icon);
  DropZone& zone = Add<DropZone>(target);
  Add<Pressable>(icon);

  ui.Press(2, {660, 540});
  ui.Move(2, {665, 540});  // within the 10 px threshold
  EXPECT_EQ(Take(), Log{"down Icon 2"});
  // Now 20 pixels from the press, so the drag begins, and its first OnDrag comes in the same
  // frame. The delta is counted from the previous position: 680 - 665 = 15, not 20 from the press.
  ui.Move(2, {680, 540});
  EXPECT_EQ(Take(), (Log{"begin Icon 2", "drag Icon 2"}));
  EXPECT_EQ(drag.lastDelta, Vec2(15, 0));
  icon.GetComponent<Image>()->raycastTarget = false;  // so the target under it is hit
  ui.Move(2, {1260, 540});
  ui.Release(2);
  // The drop comes before the end of the drag, so the target can act while the dragged object has
  // not yet cleaned up after itself.
  EXPECT_EQ(Take(), (Log{"drag Icon 2", "up Icon 2", "drop Target 2", "end Icon 2"}));
  EXPECT_EQ(zone.dropped, "Icon");
}

TEST_F(EventSystemTest, ADragTakenByAParentEndsThePressWithoutAClick) {
  RectTransform& list = ui.Element("List", {0, 0}, {400, 400});
  RectTransform& row = ui.Element("Row", list, {0, 0}, {400, 100});
  Add<Draggable>(list);
  Add<Pressable>(row);
  ui.Press(0, {960, 540});
  // 40 pixels up is still inside the row, which spans y from 490 to 590. The missing click is
  // therefore due to the drag and not to leaving the row. Since the list and not the row takes the
  // drag, the row gets its "up" as soon as the drag begins; an element that drags itself keeps its
  // press until the release.
  ui.Move(0, {960, 580});
  ui.Release(0);
  EXPECT_EQ(Take(), (Log{"down Row 0", "begin List 0", "up Row 0", "drag List 0", "end List 0"}));
}

TEST_F(EventSystemTest, EachFingerIsItsOwnPointer) {
  RectTransform& left = ui.Element("Left", {-500, 0}, {200, 200});
  RectTransform& right = ui.Element("Right", {500, 0}, {200, 200});
  Add<Pressable>(left);
  Add<Pressable>(right);
  // Both touches start before a single frame runs, so the two presses are handled together, with
  // ids that are neither zero nor consecutive.
  ui.input.BeginTouch(4, {460, 540});
  ui.input.BeginTouch(9, {1460, 540});
  ui.Frame();
  EXPECT_EQ(Take(), (Log{"down Left 4", "down Right 9"}));
  EXPECT_TRUE(EventSystem::IsPointerOverUI(4));
  EXPECT_TRUE(EventSystem::IsPointerOverUI(9));
  EXPECT_FALSE(EventSystem::IsPointerOverUI(5));
  ui.Release(9);
  EXPECT_EQ(Take(), (Log{"up Right 9", "click Right 9"}));
  // The gap between the two elements: Left ends at x = 560 and Right starts at 1360.
  ui.Move(4, {960, 540});
  EXPECT_FALSE(EventSystem::IsPointerOverUI(4));
  ui.Release(4);
  EXPECT_EQ(Take(), Log{"up Left 4"});
}

TEST_F(EventSystemTest, TheMouseIsPointerMinusOne) {
  RectTransform& button = ui.Element("Button", {0, 0}, {100, 100});
  Add<Pressable>(button);
  ui.input.SetMouse({960, 540}, true);
  ui.Frame();
  ui.input.SetMouse({962, 540}, false);
  ui.Frame();
  EXPECT_EQ(Take(), (Log{"down Button -1", "up Button -1", "click Button -1"}));
  EXPECT_TRUE(EventSystem::IsPointerOverUI(-1));
  // The mouse has a position with no button held, so hovering is still tracked after the click.
  ui.input.SetMousePosition({10, 10});
  ui.Frame();
  EXPECT_FALSE(EventSystem::IsPointerOverUI(-1));
}

TEST_F(EventSystemTest, ACanceledTouchNeitherClicksNorDrops) {
  RectTransform& icon = ui.Element("Icon", {0, 0}, {100, 100});
  Add<Pressable>(icon);
  Add<Draggable>(icon);
  Add<DropZone>(icon);
  ui.Press(0, {960, 540});
  // 15 pixels start the drag but leave the finger over the icon, which is also a drop zone. An
  // ordinary release could drop here, so the log below shows that canceling ends the press and the
  // drag without it.
  ui.Move(0, {975, 540});
  Take();
  ui.input.CancelTouch(0);
  ui.Frame();
  EXPECT_EQ(Take(), (Log{"up Icon 0", "end Icon 0"}));
}

TEST_F(EventSystemTest, AnElementDestroyedUnderAHeldFingerIsForgotten) {
  RectTransform& icon = ui.Element("Icon", {0, 0}, {100, 100});
  Add<Pressable>(icon);
  Add<Draggable>(icon);
  ui.Press(0, {960, 540});
  ui.Move(0, {990, 540});
  // Empties the log before the object goes, so the final check proves that neither the destruction
  // nor the later move and release sends it anything.
  Take();
  Destroy(icon.gameObject());
  ui.Frame();
  EXPECT_FALSE(EventSystem::IsPointerOverUI(0));
  EXPECT_EQ(EventSystem::Current()->pointer(0)->pointerDrag, nullptr);
  ui.Move(0, {1000, 540});
  ui.Release(0);
  EXPECT_EQ(Take(), Log{});
}

TEST_F(EventSystemTest, ButtonsClickOnlyWhileInteractable) {
  RectTransform& element = ui.Element("Button", {0, 0}, {100, 100});
  Button* button = element.gameObject().AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  auto tap = [&] {
    ui.Press(1, {960, 540});
    ui.Release(1);
  };
  tap();
  EXPECT_EQ(clicks, 1);
  button->interactable = false;
  tap();
  EXPECT_EQ(clicks, 1);
  button->interactable = true;
  // The group sits on the root, above the button, whose own interactable flag is back to true;
  // only the group can be what stops the next tap.
  CanvasGroup* group = ui.root().gameObject().AddComponent<CanvasGroup>();
  group->interactable = false;
  tap();
  EXPECT_EQ(clicks, 1) << "a group above turns it off";
  group->interactable = true;
  tap();
  EXPECT_EQ(clicks, 2);
}

// How the inventory moves an icon: lifted out of its slot to the top, following the finger,
// and put back when the drag ends.
struct LiftedIcon : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
  Ref<RectTransform> top;
  // The parent at the start of the drag, stored because SetParent overwrites it and OnEndDrag has
  // to return there.
  Transform* home = nullptr;
  void OnBeginDrag(PointerEventData&) override {
    home = transform().parent();
    transform().SetParent(&top->transform());
    // Later siblings are drawn and hit on top, so the icon must come last among the children of
    // its new parent.
    transform().SetAsLastSibling();
    // Otherwise the icon under the finger would catch the hit itself and the drop would not reach
    // the target below.
    GetComponent<Image>()->raycastTarget = false;
  }
  void OnDrag(PointerEventData& e) override { transform().SetPosition(Vec3(e.position, 0)); }
  void OnEndDrag(PointerEventData&) override {
    transform().SetParent(home);
    // Set after the parent, because an anchored position is relative to it; zero puts the icon
    // back in the middle of its slot.
    GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
    GetComponent<Image>()->raycastTarget = true;
  }
};

TEST_F(EventSystemTest, AnIconLiftedOutOfItsSlotFollowsTheFingerAndComesBack) {
  RectTransform& slot = ui.Element("Slot", {-400, 0}, {100, 100});
  RectTransform& icon = ui.Element("Icon", slot, {0, 0}, {80, 80});
  RectTransform& equip = ui.Element("WeaponSlot", {400, 0}, {120, 120});
  RectTransform& top = ui.Element("Top", {0, 0}, {0, 0});
  icon.gameObject().AddComponent<LiftedIcon>()->top = top;
  DropZone& zone = Add<DropZone>(equip);

  ui.Press(0, {560, 540});
  // One move is enough to lift the icon and bring it under the finger, as OnBeginDrag and the
  // first OnDrag run in the same frame.
  ui.Move(0, {600, 560});
  EXPECT_EQ(icon.transform().parent(), &top.transform());
  EXPECT_EQ(icon.GetScreenRect().center(), Vec2(600, 560)) << "under the finger";
  ui.Move(0, {1360, 540});
  EXPECT_EQ(EventSystem::Current()->RaycastAt({1360, 540}), &equip.gameObject())
      << "the lifted icon lets the target under it be hit";
  ui.Release(0);
  EXPECT_EQ(zone.dropped, "Icon");
  EXPECT_EQ(icon.transform().parent(), &slot.transform());
  EXPECT_EQ(icon.GetScreenRect().center(), Vec2(560, 540)) << "back in its slot";
}

// What the look field needs: a press is known to per-frame calls in the frame it began.
struct PressWatcher : Component, IPointerDownHandler, IPointerUpHandler {
  bool pressed = false;
  bool pressedSeenInUpdate = false;
  void OnPointerDown(PointerEventData&) override { pressed = true; }
  void OnPointerUp(PointerEventData&) override { pressed = false; }
  // Copies the flag as it stands when the per-frame call runs. Press() runs one frame, so the copy
  // is true only if OnPointerDown came earlier in that frame.
  void Update() override { pressedSeenInUpdate = pressed; }
};

TEST_F(EventSystemTest, PointerEventsArriveBeforeThePerFrameCalls) {
  RectTransform& field = ui.Element("LookField", {480, 0}, {960, 1080});
  PressWatcher* watcher = field.gameObject().AddComponent<PressWatcher>();
  ui.Frame();
  ui.Press(0, {1500, 300});
  EXPECT_TRUE(watcher->pressedSeenInUpdate);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

}  // namespace
}  // namespace engine
