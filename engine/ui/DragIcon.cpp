/*
 * Moves an icon between its slot and a drag layer as pointer events arrive. OnBeginDrag decides
 * once whether the drag belongs to the surrounding scroll view or to the icon, and scrolling_
 * holds that choice for the later calls. For the icon, Lift saves its layout and reparents it, and
 * PutBack undoes this; OnEndDrag then animates the way back, while SnapHome jumps there.
 */
#include "engine/ui/DragIcon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiLayout.h"

namespace engine {

LR_COMPONENT(DragIcon) {
  type.Field("dragLayer", &DragIcon::dragLayer);
  type.Field("liftedScale", &DragIcon::liftedScale);
  type.Field("restScale", &DragIcon::restScale);
  type.Field("returnAsFirstChild", &DragIcon::returnAsFirstChild);
}

namespace {
constexpr float kGrowSeconds = 0.25f;
constexpr float kFlyMinSeconds = 0.3f;
constexpr float kFlySpeed = 1250.0f;  // canvas units a second
}  // namespace

// Still works inside OnDrop, because the event system clears pointerDrag only after the drop and
// the end of the drag.
DragIcon* DragIcon::Dragged(const PointerEventData& eventData) {
  return eventData.pointerDrag ? eventData.pointerDrag->GetComponent<DragIcon>() : nullptr;
}

Transform* DragIcon::home() const {
  return home_.Get();
}

void DragIcon::Awake() {
  home_ = transform().parent();
  group_ = GetComponent<CanvasGroup>();
  // Lift needs a group to switch off hits on the icon, so one is added when the object has none.
  if (!group_) group_ = gameObject().AddComponent<CanvasGroup>();
}

// A screen closed in the middle of a drag keeps no icon hanging in the drag layer.
void DragIcon::OnDisable() {
  if (lifted_) SnapHome();
}

void DragIcon::OnBeginDrag(PointerEventData& eventData) {
  scrolling_ = false;
  // Looked up now: the list may have been put in a view after the icon was made.
  scroll_ = home_ ? home_->gameObject().GetComponentInParent<ScrollRect>() : nullptr;
  // Only a view that scrolls along one axis competes for the drag. In a vertical list a first move
  // of (3, 12) scrolls and (12, 3) lifts the icon; a tie lifts it too.
  if (scroll_ && scroll_->isActiveAndEnabled() && scroll_->horizontal != scroll_->vertical) {
    const Vec2 moved = glm::abs(eventData.position - eventData.pressPosition);
    scrolling_ = scroll_->vertical ? moved.y > moved.x : moved.x > moved.y;
  }
  if (scrolling_) {
    scroll_->OnBeginDrag(eventData);
    return;
  }
  Lift();
  // Puts the icon under the pointer at once. If Lift gave up, lifted_ is still false and this does
  // nothing.
  OnDrag(eventData);
}

void DragIcon::OnDrag(PointerEventData& eventData) {
  if (scrolling_) {
    if (scroll_) scroll_->OnDrag(eventData);
    return;
  }
  if (!lifted_) return;
  // Under a canvas, world space is screen pixels.
  transform().SetPosition(Vec3(eventData.position, transform().position().z));
}

void DragIcon::OnEndDrag(PointerEventData& eventData) {
  if (scrolling_) {
    scrolling_ = false;
    if (scroll_) scroll_->OnEndDrag(eventData);
    return;
  }
  // The drop is delivered before the end of the drag, so a drop target that called SnapHome has
  // already put the icon back and no flight follows.
  if (!lifted_) return;
  const Vec3 from = transform().position();
  PutBack();
  const Vec3 to = home_ ? home_->TransformPoint(homeLocal_) : from;
  const Canvas* canvas = GetComponent<RectTransform>()->rootCanvas();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  // The distance is in pixels, so it is divided by the canvas scale first: 1000 pixels at a scale
  // of 2 are 500 units and take 0.4 s. Anything under 375 units takes the minimum of 0.3 s.
  const float seconds = std::max(kFlyMinSeconds, glm::length(to - from) / scale / kFlySpeed);
  // Ends the growing tween from Lift, which would otherwise fight the shrinking one over the
  // scale. It must come before the new tweens, as it ends every tween on the transform.
  Tween::Kill(transform());
  Tween::MoveLocal(transform(), homeLocal_, seconds).SetEase(Ease::OutBack).Unscaled();
  Tween::Scale(transform(), Vec3(restScale), kGrowSeconds).Unscaled();
}

void DragIcon::SnapHome() {
  if (lifted_) PutBack();
  Tween::Kill(transform());
  transform().SetLocalPosition(homeLocal_);
  transform().SetLocalScale(Vec3(restScale));
}

// Climbs from the slot to the last element before a canvas: for canvas, screen, panel, slot it
// returns the screen. Null when the slot is gone or has no RectTransform, and Lift then leaves the
// icon where it is.
RectTransform* DragIcon::DefaultLayer() const {
  RectTransform* slot = home_ ? home_->gameObject().GetComponent<RectTransform>() : nullptr;
  RectTransform* outermost = slot;
  for (RectTransform* up = slot ? slot->parentRect() : nullptr; up && !up->GetComponent<Canvas>();
       up = up->parentRect())
    outermost = up;
  // A slot right on the canvas rides on the canvas itself.
  return outermost == slot && slot ? slot->parentRect() : outermost;
}

void DragIcon::Lift() {
  auto* rect = GetComponent<RectTransform>();
  if (!rect || !home_) return;
  RectTransform* layer = dragLayer ? dragLayer.Get() : DefaultLayer();
  if (!layer) return;

  Tween::Kill(transform());
  if (!lifted_) homeLocal_ = transform().localPosition();
  // Its size came from the slot's anchors: it keeps it as a plain size in the layer.
  UiLayout::Refresh(*rect);
  // Measured before the anchors change and the parent is swapped, since both affect the size.
  const Vec2 size = rect->size();
  anchorMin_ = rect->anchorMin;
  anchorMax_ = rect->anchorMax;
  sizeDelta_ = rect->sizeDelta;
  rect->anchorMin = rect->anchorMax = Vec2(0.5f);
  rect->sizeDelta = size;
  transform().SetParent(&layer->transform(), true);
  transform().SetAsLastSibling();
  lifted_ = true;
  // Otherwise the icon under the pointer would catch the hit itself and the drop target beneath
  // would not be found.
  if (group_) group_->blocksRaycasts = false;
  Tween::Scale(transform(), Vec3(liftedScale), kGrowSeconds).Unscaled();
}

void DragIcon::PutBack() {
  auto* rect = GetComponent<RectTransform>();
  // These two are reset before the early return, so an icon whose slot was destroyed still stops
  // being lifted and catches hits again.
  lifted_ = false;
  if (group_) group_->blocksRaycasts = true;
  if (!home_ || !rect) return;
  transform().SetParent(home_.Get(), true);
  if (returnAsFirstChild)
    transform().SetAsFirstSibling();
  else
    transform().SetAsLastSibling();
  // The anchors relate to the parent, so they are restored once the icon is back in its slot.
  rect->anchorMin = anchorMin_;
  rect->anchorMax = anchorMax_;
  rect->sizeDelta = sizeDelta_;
}

}  // namespace engine
