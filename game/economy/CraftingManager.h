#pragma once
// The crafting station's recipe table: one slot per recipe id, empty until its recipe is
// found in the world. Elements authored filled are known from the start. The table lasts for
// the scene; which recipes were found is not kept across a restart.

#include <vector>

#include "engine/core/Component.h"

class Recipe;

class CraftingManager : public engine::Component {
 public:
  std::vector<Recipe*> recipes;
  Recipe* currentRecipe = nullptr;  // the recipe selected on the crafting screen
};
