/*
 * Forwards animation events to the code that acts on them. StopClimbing uses the controller set on
 * this component, while the other events go through the game manager to the current player and
 * what that player holds. A missing link on the way drops the event silently.
 */
#include "game/player/AnimationsRetranslator.h"

#include "engine/data/Reflection.h"
#include "game/combat/SpecialWeapon.h"
#include "game/combat/Weapon.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"

LR_COMPONENT(AnimationsRetranslator) {
  type.Field("playerController", &AnimationsRetranslator::playerController);
  // The quoted names are how these methods are found, so a renamed one must be renamed wherever it
  // is referred to.
  type.Method("StopClimbing", &AnimationsRetranslator::StopClimbing);
  type.Method("MeleeAttack", &AnimationsRetranslator::MeleeAttack);
  type.Method("SpecialAttack", &AnimationsRetranslator::SpecialAttack);
  type.Method("RollImpulse", &AnimationsRetranslator::RollImpulse);
  type.Method("DoubleJump", &AnimationsRetranslator::DoubleJump);
}

namespace {

// Looked up at the moment of the event, so it always reaches what is held now.
PlayerController* CurrentController() {
  GameManager* hub = GameManager::instance;
  return hub && hub->player ? hub->player->controller.Get() : nullptr;
}

}  // namespace

void AnimationsRetranslator::StopClimbing() {
  if (playerController) playerController->StopClimbing();
}

void AnimationsRetranslator::MeleeAttack() {
  GameManager* hub = GameManager::instance;
  // The hit goes to the weapon held when the event arrives, even if the swing began with another
  // one.
  if (hub && hub->player && hub->player->weapon) hub->player->weapon->HitEvent();
}

void AnimationsRetranslator::SpecialAttack() {
  GameManager* hub = GameManager::instance;
  if (hub && hub->player && hub->player->special) hub->player->special->UseEvent();
}

void AnimationsRetranslator::RollImpulse() {
  // This does not need playerController to be set, unlike StopClimbing.
  if (PlayerController* controller = CurrentController()) controller->Roll();
}

void AnimationsRetranslator::DoubleJump() {
  if (PlayerController* controller = CurrentController()) controller->DoubleJump();
}
