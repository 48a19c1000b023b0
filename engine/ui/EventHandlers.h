#pragma once
// What the event system tells a pointer's handlers, and the handler interfaces a component
// implements to hear it. (The interfaces are one line each, so they share this header.)
//
//   class FireButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
//     void OnPointerDown(PointerEventData& e) override { held = true; }
//     void OnPointerUp(PointerEventData& e) override { held = false; }
//   };

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// One pointer: a finger (its finger id) or the mouse (-1). Positions are screen pixels with
// the origin at the bottom left. The objects are valid for the duration of the call.
struct PointerEventData {
  int pointerId = -1;
  Vec2 position{0.0f};
  Vec2 delta{0.0f};                       // since the previous frame
  Vec2 pressPosition{0.0f};               // where the press began
  GameObject* pointerPress = nullptr;     // the object that took the press
  GameObject* rawPointerPress = nullptr;  // the object hit when the press began
  GameObject* pointerDrag = nullptr;      // the object being dragged
  GameObject* pointerEnter = nullptr;     // the object under the pointer now
  bool dragging = false;
  bool eligibleForClick = false;  // a release over the pressed object will click
  // A pointer-down handler may clear it to hear every move at once (a joystick) instead of
  // after the drag threshold.
  bool useDragThreshold = true;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& eventData) = 0;
};

}  // namespace engine
