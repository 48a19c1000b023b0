#pragma once
// The crafting station: its recipe table, one slot per recipe id, empty until its recipe is
// found in the world (elements authored filled are known from the start; which recipes were
// found is not kept across a restart), and its trigger volume, which opens the crafting
// screen while the player stands inside. Crafting turns the selected recipe's materials into
// one unit of its product.

#include <vector>

#include "engine/core/Component.h"

class CraftingUI;
class Recipe;

class CraftingManager : public engine::Component {
 public:
  std::vector<Recipe*> recipes;
  engine::Ref<CraftingUI> craftingUI;
  Recipe* currentRecipe = nullptr;  // the recipe selected on the crafting screen

  void SelectRecipe(Recipe* recipe);
  // One unit of the selected recipe's product for its materials; with the inventory full the
  // product is refused and the materials stay.
  void Craft();

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
