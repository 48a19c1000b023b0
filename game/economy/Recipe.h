#pragma once
// How to make one unit of an item from materials held in the inventory's list. Found in the
// world as a recipe pickup, which enters it into the crafting station's table.

#include <vector>

#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

class Item;

class Recipe : public engine::Asset {
 public:
  Item* item = nullptr;  // the product: its icon and description stand for the recipe
  int recipeId = 0;      // its index in the station's table
  std::vector<Item*> materials;
  std::vector<int> materialsCount;  // units of the material at the same index
  bool craftAvailable = false;

  // Whether the inventory's list holds enough of every material; ammunition and specials have
  // no list entry, so they never count.
  void CheckCraftAvailable();
  // Enters this recipe into the inventory's crafting station and shows its card.
  void EnableRecipe();

  void OnLoaded(engine::LoadContext& ctx) override;
};
