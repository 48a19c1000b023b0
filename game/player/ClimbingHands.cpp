/*
 * Registers the component and its controller reference for scene data.
 */
#include "game/player/ClimbingHands.h"

#include "engine/data/Reflection.h"
#include "game/player/PlayerController.h"

LR_COMPONENT(ClimbingHands) {
  type.Field("player", &ClimbingHands::player);
}
