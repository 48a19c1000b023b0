#pragma once
// A scroll view: dragging inside the viewport moves the content with the pointer along the
// enabled axes. Clamped stops the content at its edges; Elastic lets it stretch past them
// with growing resistance and springs it back on release; with inertia the content glides
// on after a flick and slows down. Runs on real time, so it scrolls while the game is paused.
// Content smaller than the viewport does not scroll.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/event/EventList.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // empty: this object's own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the speed kept after one second
  EventList<> onValueChanged;

  Vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = Vec2(0.0f); }
  // 0 at the left (bottom) end of the content, 1 at the right (top) end.
  float horizontalNormalizedPosition();
  float verticalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float value);
  void SetVerticalNormalizedPosition(float value);

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  RectTransform* View();
  // The viewport's rectangle and the content's bounds in the viewport's space.
  bool UpdateBounds();
  // How far the content, moved by `delta`, must shift back to cover the viewport.
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentPosition(Vec2 position, bool anyAxis = false);
  float NormalizedPosition(int axis);
  void SetNormalizedPosition(int axis, float value);

  Rect viewBounds_, contentBounds_;
  Vec2 pointerStart_{0.0f};
  Vec2 contentStart_{0.0f};
  Vec2 previousPosition_{0.0f};
  Vec2 velocity_{0.0f};
  bool dragging_ = false;
  int dragPointer_ = 0;
};

}  // namespace engine
