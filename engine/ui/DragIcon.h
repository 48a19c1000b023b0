#pragma once
// An icon the player drags out of its slot onto a drop target. When the drag begins the icon
// leaves its slot for the drag layer (a container drawn above every slot) keeping its size,
// grows to liftedScale and lets pointer hits through, so that what lies under it hears the
// drop; it follows the pointer; when the drag ends, wherever it was dropped, it flies back to
// its place in the slot and settles at restScale. Its tweens count real time: the screens
// that drag icons pause the game.
//
// Inside a scroll view, a drag that starts along the only axis the view scrolls moves the
// view instead, so a list full of icons still scrolls under the thumb.
//
// A drop target is an IDropHandler that finds the icon with DragIcon::Dragged(eventData).
// Screens that react to a lift or a landing derive from it and call these first.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class CanvasGroup;
class RectTransform;
class ScrollRect;
class Transform;

class DragIcon : public Component,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  // Where it rides while lifted; empty: the outermost element below the canvas that holds its
  // slot (the screen it is part of), so that it draws above the screen and hides with it.
  Ref<RectTransform> dragLayer;
  float liftedScale = 1.5f;
  float restScale = 1.0f;
  bool returnAsFirstChild = false;  // else back as the last child, drawn above the slot's own

  // The icon being dragged by this pointer, if a DragIcon is.
  static DragIcon* Dragged(const PointerEventData& eventData);

  bool isLifted() const { return lifted_; }
  // The slot it belongs to: its parent when it was created.
  Transform* home() const;
  // Back in its slot at its place, at once (a drop that used what it showed).
  void SnapHome();

  void Awake() override;
  void OnDisable() override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

 private:
  RectTransform* DefaultLayer() const;
  void Lift();
  void PutBack();  // into the slot where it stands now, its layout restored

  Ref<Transform> home_;
  Ref<ScrollRect> scroll_;
  Ref<CanvasGroup> group_;
  Vec3 homeLocal_{0.0f};
  Vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, sizeDelta_{0.0f};
  bool lifted_ = false;
  bool scrolling_ = false;  // this drag went to the scroll view
};

}  // namespace engine
