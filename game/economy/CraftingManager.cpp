#include "game/economy/CraftingManager.h"

#include "engine/data/Reflection.h"
#include "game/economy/Recipe.h"

LR_COMPONENT(CraftingManager) {
  type.Field("recipes", &CraftingManager::recipes);
}
