/*
 * Keeps a switch's value and its graphics in step. A click goes through Flip, SetIsOn and
 * SetIsOnWithoutNotify in turn, and the last one redraws before listeners are told.
 */
#include "engine/ui/Toggle.h"

#include <cmath>

#include "engine/data/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace engine {

LR_COMPONENT(Toggle) {
  type.Field("isOn", &Toggle::isOn);
  type.Field("interactable", &Toggle::interactable);
  type.Field("knob", &Toggle::knob);
  type.Field("background", &Toggle::background);
  type.Field("onColor", &Toggle::onColor);
  type.Field("offColor", &Toggle::offColor);
  type.Field("onValueChanged", &Toggle::onValueChanged);
  type.Method("SetIsOn", &Toggle::SetIsOn);
  type.Method("Flip", &Toggle::Flip);
}

void Toggle::Awake() {
  UpdateGraphics();
}

void Toggle::SetIsOn(bool value) {
  // Setting the value it already has stops here, so a listener that sets it again does not loop.
  if (value == isOn) return;
  SetIsOnWithoutNotify(value);
  onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn = value;
  UpdateGraphics();
}

void Toggle::Flip() {
  if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn);
}

bool Toggle::IsInteractable() const {
  return interactable && UiLayout::GroupsAllowInteraction(gameObject());
}

void Toggle::OnPointerClick(PointerEventData&) {
  Flip();
}

void Toggle::UpdateGraphics() {
  if (knob) {
    const float end = isOn ? 1.0f : 0.0f;
    // The sign depends on the side, so only the size is kept: an x of 4 when off becomes -4 at the
    // right end, and 4 again on the way back.
    const float inset = std::abs(knob->anchoredPosition.x);
    knob->anchorMin.x = knob->anchorMax.x = knob->pivot.x = end;
    knob->SetAnchoredPosition({isOn ? -inset : inset, knob->anchoredPosition.y});
  }
  if (background) background->color = isOn ? onColor : offColor;
}

}  // namespace engine
