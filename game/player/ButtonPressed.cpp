/*
 * Pointer events only set a flag; the frame update hands it to the controller.
 */
#include "game/player/ButtonPressed.h"

#include "engine/data/Reflection.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"

LR_COMPONENT(ButtonPressed) {}

void ButtonPressed::OnPointerDown(engine::PointerEventData&) {
  buttonPressed = true;
}

void ButtonPressed::OnPointerUp(engine::PointerEventData&) {
  buttonPressed = false;
}

void ButtonPressed::Update() {
  GameManager* hub = GameManager::instance;
  PlayerController* controller = hub && hub->player ? hub->player->controller.Get() : nullptr;
  if (!controller) return;
  controller->isShooting = buttonPressed;
  if (buttonPressed && !controller->target) controller->target = controller->forwardObject;
}
