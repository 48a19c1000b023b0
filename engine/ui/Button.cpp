/*
 * Pointer clicks and calls from code both go through Press, which invokes onClick only while the
 * component is active and enabled and interaction is allowed.
 */
#include "engine/ui/Button.h"

#include "engine/data/Reflection.h"
#include "engine/ui/UiLayout.h"

namespace engine {

LR_COMPONENT(Button) {
  type.Field("onClick", &Button::onClick);
  type.Field("interactable", &Button::interactable);
  type.Method("Press", &Button::Press);
}

bool Button::IsInteractable() const {
  return interactable && UiLayout::GroupsAllowInteraction(gameObject());
}

void Button::Press() {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
  Press();
}

}  // namespace engine
