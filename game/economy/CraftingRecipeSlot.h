#pragma once
// One slot of the crafting screen's recipes: the product's icon, bright when the inventory
// holds the materials and dim when not. A tap selects its recipe at the station.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
}

class Recipe;

class CraftingRecipeSlot : public engine::Component {
 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Image> frame;  // lit while its recipe is the one selected
  engine::Color enabledColor{1, 1, 1, 1};
  engine::Color disabledColor{1, 1, 1, 0.35f};
  Recipe* recipe = nullptr;
  bool craftAvailable = false;  // not read: the recipe's own flag is

  void AddRecipe(Recipe* newRecipe);
  void ClearSlot();
  void SelectRecipe();
  void ShowSelected(bool selected);
};
