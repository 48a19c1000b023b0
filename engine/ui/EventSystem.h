#pragma once
// Delivers pointer events to the user interface, every frame before the per-frame calls.
// Each pointer (a touch by its finger id, the mouse as -1) is hit-tested against the
// elements that catch hits (UiLayout::HitTest: the topmost by sorting order, then hierarchy
// order) and its handlers are found on the hit object or the first parent that has one:
//
//   press      pointer down; the press goes to the down handler, else the click handler
//   move       past pixelDragThreshold from the press: begin drag, then drag every move;
//              a drag taken by another object than the pressed one ends that press (up, no
//              click), so a scroll view wins over the button it was started on
//   release    pointer up on the pressed object; click when released over it; drop on what
//              lies under the pointer, then end drag
//   cancel     (a touch the system took away) up and end drag, but no click and no drop
//
// A change of Input::stick() goes to every joystick (one held by a thumb keeps to the thumb).

#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class EventSystem : public EngineSystem {
 public:
  static constexpr int kOrder = Input::kOrder + 100;  // right after the input
  static constexpr int kMousePointer = -1;

  float pixelDragThreshold = 10.0f;

  // Makes sure the input it reads exists, so that it is not added in the middle of a frame.
  EventSystem();

  // The current engine's event system, or null when it has none.
  static EventSystem* Current();
  // The pointer is over an element that catches hits (as of this frame).
  static bool IsPointerOverUI(int pointerId);

  // The object that catches hits at a screen point, as things stand now.
  GameObject* RaycastAt(Vec2 screenPoint) const;
  // What is known of a pointer this frame, or null.
  const PointerEventData* pointer(int pointerId) const;

  void BeginFrame() override;

 private:
  struct Pointer {
    PointerEventData data;
    Ref<GameObject> press, rawPress, drag, enter;
    bool pressed = false;
    bool gone = false;  // released: forgotten at the next frame
  };

  void Track(int id, Vec2 position, Vec2 delta, bool pressed, bool released, bool canceled);
  void Press(Pointer& p);
  void Release(Pointer& p, bool canceled);
  void Drag(Pointer& p);
  static void Sync(Pointer& p);
  GameObject* HitAt(Vec2 screenPoint) const;  // against this frame's list

  mutable std::map<int, Pointer> pointers_;  // mutable: reading refreshes its objects
  std::vector<UiGraphic> graphics_;          // only while delivering: it holds plain pointers
  Vec2 lastMouse_{0.0f};
  Vec2 stick_{0.0f};
};

}  // namespace engine
