#pragma once
// The fire button: while it is held the player's controller is shooting, and with no zombie
// targeted it aims at the point in front of the character.

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

class ButtonPressed : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
 public:
  bool buttonPressed = false;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void Update() override;
};
