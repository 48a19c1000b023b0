/*
 * Turns a pointer position into a value and the value into anchors for the fill and handle.
 * Pointer input and SetValue share one path, which fits the value, redraws and then notifies if it
 * changed. Awake and SetValueWithoutNotify fit and redraw silently.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace engine {

LR_COMPONENT(Slider) {
  type.Field("minValue", &Slider::minValue);
  type.Field("maxValue", &Slider::maxValue);
  type.Field("value", &Slider::value);
  type.Field("step", &Slider::step);
  type.Field("interactable", &Slider::interactable);
  type.Field("fill", &Slider::fill);
  type.Field("handle", &Slider::handle);
  type.Field("onValueChanged", &Slider::onValueChanged);
  type.Method("SetValue", &Slider::SetValue);
}

void Slider::Awake() {
  value = Fit(value);
  UpdateGraphics();
}

float Slider::Fit(float v) const {
  // std::clamp needs its limits in order, and minValue may be the larger, which makes a slider
  // that falls from left to right.
  const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
  // Steps count from minValue, not from zero: with a minimum of 10 and a step of 5, 47 is 7.4
  // steps and becomes 45.
  if (step > 0) v = minValue + std::round((v - minValue) / step) * step;
  return std::clamp(v, low, high);
}

void Slider::SetValue(float newValue) {
  const float before = value;
  SetValueWithoutNotify(newValue);
  // Compared after fitting, so a drag within one step stays silent.
  if (value != before) onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float newValue) {
  value = Fit(newValue);
  UpdateGraphics();
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero.
  return maxValue == minValue ? 0.0f : (value - minValue) / (maxValue - minValue);
}

bool Slider::IsInteractable() const {
  return interactable && UiLayout::GroupsAllowInteraction(gameObject());
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  if (!IsInteractable()) return;
  eventData.useDragThreshold = false;  // the value follows from the first pixel
  SetFromPointer(eventData.position);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (IsInteractable()) SetFromPointer(eventData.position);
}

void Slider::SetFromPointer(Vec2 screenPoint) {
  auto* rect = GetComponent<RectTransform>();
  if (!rect) return;
  const Rect area = rect->rect();
  // A rectangle without width has no position to read and would divide by zero.
  if (area.width() <= 0) return;
  const float t =
      std::clamp((rect->ScreenToLocalPoint(screenPoint).x - area.min.x) / area.width(), 0.0f, 1.0f);
  SetValue(minValue + t * (maxValue - minValue));
}

void Slider::UpdateGraphics() {
  const float t = normalizedValue();
  if (fill) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = t;
  }
  if (handle) {
    handle->anchorMin.x = handle->anchorMax.x = t;
    // Zero x puts the pivot right on the anchor just set; the handle's height is kept.
    handle->SetAnchoredPosition({0, handle->anchoredPosition.y});
  }
}

}  // namespace engine
