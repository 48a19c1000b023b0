/*
 * Finds elements in the live object tree, picks a point on them that a touch can reach, and turns
 * gestures into touch events. The searches walk depth first through active objects and accept only
 * what Shown accepts. Tap, DoubleTap and Drag merely append to pending_; nothing reaches the input
 * until Step hands over one event per call. Points are fixed when a gesture is queued, so the
 * layout should be at rest by then.
 */
#include "game/bot/ScreenTaps.h"

#include <array>

#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

using engine::GameObject;
using engine::InputEvent;
using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

RectTransform* ScreenTaps::Shown(GameObject& object) {
  if (!object.activeInHierarchy()) return nullptr;
  auto* rect = object.GetComponent<RectTransform>();
  if (!rect) return nullptr;
  const Rect r = ScreenRect(*rect);
  // An element folded to zero width or height counts as not shown, even while its object is
  // active.
  return r.width() > 0 && r.height() > 0 ? rect : nullptr;
}

namespace {

template <class Match>
RectTransform* FindFirst(const GameObject& object, const Match& match) {
  // An inactive object ends the search of its whole branch.
  if (!object.activeInHierarchy()) return nullptr;
  // A match without an area on screen does not end the search: its children and the objects after
  // it are still tried.
  if (match(object))
    if (auto* rect = ScreenTaps::Shown(const_cast<GameObject&>(object))) return rect;
  for (int i = 0; i < object.childCount(); ++i)
    if (auto* found = FindFirst(object.childObject(i), match)) return found;
  return nullptr;
}

void CollectByName(const GameObject& object, std::string_view name,
                   std::vector<RectTransform*>& out) {
  if (!object.activeInHierarchy()) return;
  if (object.name == name)
    if (auto* rect = ScreenTaps::Shown(const_cast<GameObject&>(object))) out.push_back(rect);
  // Goes on below a match too, so elements of the same name nested in one another are all
  // collected.
  for (int i = 0; i < object.childCount(); ++i) CollectByName(object.childObject(i), name, out);
}

}  // namespace

RectTransform* ScreenTaps::FindByName(engine::Scene& scene, std::string_view name) {
  for (GameObject* root : scene.roots())
    if (auto* found = FindFirst(*root, [&](const GameObject& o) { return o.name == name; }))
      return found;
  return nullptr;
}

RectTransform* ScreenTaps::FindByName(const GameObject& parent, std::string_view name) {
  // Starts with the children, so the parent itself is never the result, even if it bears the name.
  for (int i = 0; i < parent.childCount(); ++i)
    if (auto* found =
            FindFirst(parent.childObject(i), [&](const GameObject& o) { return o.name == name; }))
      return found;
  return nullptr;
}

RectTransform* ScreenTaps::FindByText(engine::Scene& scene, std::string_view text) {
  auto reads = [&](const GameObject& o) {
    const auto* label = o.GetComponent<engine::Text>();
    // The whole text must match, case included, and a disabled label is passed over.
    return label && label->enabled() && label->text == text;
  };
  for (GameObject* root : scene.roots())
    if (auto* found = FindFirst(*root, reads)) return found;
  return nullptr;
}

std::vector<RectTransform*> ScreenTaps::FindAllByName(const GameObject& parent,
                                                      std::string_view name) {
  std::vector<RectTransform*> out;
  for (int i = 0; i < parent.childCount(); ++i) CollectByName(parent.childObject(i), name, out);
  return out;
}

Rect ScreenTaps::ScreenRect(RectTransform& element) {
  return element.GetScreenRect();
}

std::optional<Vec2> ScreenTaps::TapPoint(RectTransform& element) {
  const Rect r = ScreenRect(element);
  const Rect screen{{0, 0}, engine::Input::screenSize()};
  auto* events = engine::EventSystem::Current();
  // The centre first, then points around it towards the corners.
  constexpr std::array<Vec2, 9> kSpots{{{0.5f, 0.5f},
                                        {0.3f, 0.5f},
                                        {0.7f, 0.5f},
                                        {0.5f, 0.3f},
                                        {0.5f, 0.7f},
                                        {0.2f, 0.2f},
                                        {0.8f, 0.2f},
                                        {0.2f, 0.8f},
                                        {0.8f, 0.8f}}};
  for (Vec2 spot : kSpots) {
    // For an element at (100, 200) sized 200 by 50, the centre gives (200, 225) and the next spot
    // (160, 225).
    const Vec2 at = r.min + r.size * spot;
    // Keeps an element that is partly off screen within reach: from x = -120 and 200 wide, its
    // centre lies at -20, but the spot at 0.7 lies at 20 and can be touched.
    if (!screen.Contains(at)) continue;
    // Without an event system there is nothing to ask about covering, so the first spot on screen
    // is taken.
    if (!events) return at;
    const GameObject* hit = events->RaycastAt(at);
    // What the touch hits has to lie in the element's own branch, so a label drawn on a button
    // does not block it, while a panel from elsewhere does.
    if (hit && hit->transform().IsChildOf(element.transform())) return at;
  }
  return std::nullopt;
}

void ScreenTaps::Tap(Vec2 at) {
  // Down and up are separate entries because Step plays one per frame. They line up behind any
  // gesture still queued.
  pending_.push_back({InputEvent::Kind::TouchBegin, finger_, at});
  pending_.push_back({InputEvent::Kind::TouchEnd, finger_, at});
}

void ScreenTaps::DoubleTap(Vec2 at) {
  Tap(at);
  Tap(at);
}

void ScreenTaps::Drag(Vec2 from, Vec2 to, int moves) {
  pending_.push_back({InputEvent::Kind::TouchBegin, finger_, from});
  // With 6 moves over 60 pixels the finger stands at 10, 20 and so on to 60. The extra move below
  // repeats the end point, which makes 9 frames from down to up. With no moves the loop, and its
  // division, is skipped and the finger goes straight to the end.
  for (int i = 1; i <= moves; ++i)
    pending_.push_back(
        {InputEvent::Kind::TouchMove, finger_, from + (to - from) * (float(i) / float(moves))});
  pending_.push_back({InputEvent::Kind::TouchMove, finger_, to});
  pending_.push_back({InputEvent::Kind::TouchEnd, finger_, to});
}

bool ScreenTaps::Tap(RectTransform& element) {
  const auto at = TapPoint(element);
  if (at) Tap(*at);
  return at.has_value();
}

bool ScreenTaps::DoubleTap(RectTransform& element) {
  const auto at = TapPoint(element);
  if (at) DoubleTap(*at);
  return at.has_value();
}

bool ScreenTaps::Drag(RectTransform& from, RectTransform& to, int moves) {
  const auto start = TapPoint(from);
  const auto end = TapPoint(to);
  // Both ends are settled before anything is queued, so a failed drag leaves no half gesture
  // behind.
  if (!start || !end) return false;
  Drag(*start, *end, moves);
  return true;
}

void ScreenTaps::Step(std::vector<InputEvent>& input) {
  if (pending_.empty()) return;
  const InputEvent event = pending_.front();
  pending_.pop_front();
  // True from the touch's beginning through its moves; Cancel relies on it to know whether a
  // finger is still down.
  down_ = event.kind != InputEvent::Kind::TouchEnd;
  input.push_back(event);
}

void ScreenTaps::Cancel(std::vector<InputEvent>& input) {
  pending_.clear();
  // Goes straight into this frame's input, since the queue has just been emptied. A gesture queued
  // but not yet begun leaves nothing to lift, and a second call adds nothing.
  if (down_) input.push_back({InputEvent::Kind::TouchCancel, finger_});
  down_ = false;
}
