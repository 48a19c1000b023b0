#pragma once
// A tappable control: a click (press and release over it) calls onClick while it is
// interactable and no CanvasGroup above it turns interaction off. It needs an Image or Text
// that catches hits, on itself or below.

#include "engine/core/Component.h"
#include "engine/event/EventList.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Button : public Component, public IPointerClickHandler {
 public:
  EventList<> onClick;
  bool interactable = true;

  bool IsInteractable() const;
  // Clicks it from code (a key standing in for a tap), subject to IsInteractable.
  void Press();

  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
