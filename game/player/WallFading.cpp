/*
 * Registers the component by name, with no fields or methods.
 */
#include "game/player/WallFading.h"

#include "engine/data/Reflection.h"

LR_COMPONENT(WallFading) {}
