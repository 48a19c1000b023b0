#pragma once
// The bot's finger on the screens: finds a user-interface element as the frame lays it out
// (by object name, by component or by the text it shows) and touches it as a player would.
// Gestures queue up and play out one frame at a time as input events:
//
//   ScreenTaps taps;
//   if (auto at = ScreenTaps::TapPoint(*ScreenTaps::FindByText(scene, "Craft"))) taps.Tap(*at);
//   ...each frame: if (taps.busy()) taps.Step(input);
//
// A tap is down one frame and up the next; a drag is down, a few moves, a still frame and up,
// so that the event system sees a press, a drag past its threshold and a drop.

#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/InputEvent.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

class ScreenTaps {
 public:
  // A finger of its own, apart from the thumbs on the joystick and the look field.
  static constexpr int kFinger = 7;
  static constexpr int kDragMoves = 6;

  explicit ScreenTaps(int finger = kFinger) : finger_(finger) {}

  // ---- Finding ----
  // The first shown element of that object name, in hierarchy order, or null.
  static engine::RectTransform* FindByName(engine::Scene& scene, std::string_view name);
  // The element of the first shown component of type T, or null.
  template <class T>
  static engine::RectTransform* FindByComponent(engine::Scene& scene) {
    for (T* t : scene.FindObjectsOfType<T>())
      if (auto* rect = Shown(t->gameObject())) return rect;
    return nullptr;
  }
  // The element of the first shown label that reads exactly `text`, or null.
  static engine::RectTransform* FindByText(engine::Scene& scene, std::string_view text);
  // The same among the objects below `parent` (a screen of its own, where names recur).
  static engine::RectTransform* FindByName(const engine::GameObject& parent, std::string_view name);
  // Every shown element of that name below `parent`, in hierarchy order.
  static std::vector<engine::RectTransform*> FindAllByName(const engine::GameObject& parent,
                                                           std::string_view name);
  // The element when its object is active and it has an area on screen, else null.
  static engine::RectTransform* Shown(engine::GameObject& object);

  // Where the element sits on screen, in pixels with the origin at the bottom left.
  static engine::Rect ScreenRect(engine::RectTransform& element);
  // A point inside the element where a touch reaches it rather than something drawn over it
  // (its centre when that is free), or none when it is covered or off the screen.
  static std::optional<engine::Vec2> TapPoint(engine::RectTransform& element);

  // ---- Touching ----
  void Tap(engine::Vec2 at);
  // Two taps on successive frames, well inside the window of a double tap.
  void DoubleTap(engine::Vec2 at);
  // Down at `from`, `moves` steps to `to`, a frame held still there (a scroll view stops
  // rather than glide on), up.
  void Drag(engine::Vec2 from, engine::Vec2 to, int moves = kDragMoves);
  // Taps the element where it can be reached; false when it cannot.
  bool Tap(engine::RectTransform& element);
  bool DoubleTap(engine::RectTransform& element);
  // Drags from one element onto another where both can be reached; false when one cannot.
  bool Drag(engine::RectTransform& from, engine::RectTransform& to, int moves = kDragMoves);

  // A gesture is still playing.
  bool busy() const { return !pending_.empty(); }
  // Adds this frame's events of the gesture under way, if any.
  void Step(std::vector<engine::InputEvent>& input);
  // Lifts the finger at once, wherever the gesture was (a task giving up).
  void Cancel(std::vector<engine::InputEvent>& input);

 private:
  int finger_;
  bool down_ = false;
  // One frame's event each.
  std::deque<engine::InputEvent> pending_;
};
