/*
 * Answers where an element is and how large, and changes its layout values. Sizes are worked out
 * from the parents on each call, up to the root canvas, while screen queries refresh the layout
 * first so that they read a current Transform.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

namespace engine {

Vec2 RectTransform::size() const {
  if (Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas()) return c->size();
  RectTransform* parent = parentRect();
  return SizeIn(parent ? parent->size() : Vec2(0.0f));
}

Rect RectTransform::rect() const {
  Vec2 s = size();
  return {-pivot * s, s};
}

void RectTransform::SetSize(Vec2 newSize) {
  // The anchors' span cancels out: 200 of span plus a sizeDelta of 20 is 220, so asking for 300
  // raises sizeDelta to 100.
  sizeDelta += newSize - size();
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  anchoredPosition = position;
  UiLayout::Refresh(*this);
}

void RectTransform::MirrorHorizontally() {
  // Saved because the next line overwrites it: anchors 0.1 to 0.4 become 0.6 to 0.9, still in
  // order.
  const float left = anchorMin.x;
  anchorMin.x = 1 - anchorMax.x;
  anchorMax.x = 1 - left;
  pivot.x = 1 - pivot.x;
  SetAnchoredPosition({-anchoredPosition.x, anchoredPosition.y});
}

void RectTransform::OnEnable() {
  UiLayout::Refresh(*this);
}

Rect RectTransform::GetScreenRect() {
  UiLayout::Refresh(*this);
  return UiLayout::ScreenRect(*this);
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) {
  Vec2 local = ScreenToLocalPoint(screenPoint);
  return rect().Contains(local);
}

Vec2 RectTransform::ScreenToLocalPoint(Vec2 screenPoint) {
  UiLayout::Refresh(*this);
  return Vec2(transform().InverseTransformPoint(Vec3(screenPoint, 0.0f)));
}

RectTransform* RectTransform::parentRect() const {
  GameObject* parent = gameObject().parentObject();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
  return gameObject().GetComponentInParent<Canvas>();
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* c = canvas();
  return c ? &c->rootCanvas() : nullptr;
}

}  // namespace engine
