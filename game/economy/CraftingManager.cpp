/*
 * Turns the selected recipe's materials into its product by editing the inventory's two parallel
 * lists, then redraws the crafting screen and the inventory. The player entering the trigger opens
 * the screen with nothing selected; a tap on a recipe slot comes in through SelectRecipe and the
 * craft button through Craft. The selection is shared state: the screen reads currentRecipe from
 * here at each redraw.
 */
#include "game/economy/CraftingManager.h"

#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/core/GlobalEventManager.h"
#include "game/economy/CraftingUI.h"
#include "game/economy/Recipe.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryUI.h"
#include "game/items/Item.h"

LR_COMPONENT(CraftingManager) {
  type.Field("recipes", &CraftingManager::recipes);
  type.Field("craftingUI", &CraftingManager::craftingUI);
  type.Method("Craft", &CraftingManager::Craft);
}

void CraftingManager::SelectRecipe(Recipe* recipe) {
  currentRecipe = recipe;
  if (!craftingUI) return;
  // The recipes go first: drawing them recomputes each availability flag, which the materials
  // panel then reads for the craft button.
  craftingUI->UpdateRecipesUI();
  craftingUI->UpdateMaterialsUI();
}

void CraftingManager::Craft() {
  Inventory* inventory = Inventory::instance;
  if (!currentRecipe || !currentRecipe->item || !inventory) return;
  // The flag may date from an earlier redraw, so it is recomputed against what the inventory holds
  // now.
  currentRecipe->CheckCraftAvailable();
  if (!currentRecipe->craftAvailable) return;

  // The materials go first, so that an emptied entry makes room for the product; a refused
  // product puts them back as they were.
  const std::vector<Item*> items = inventory->items;
  const std::vector<int> counts = inventory->itemsCount;
  for (size_t i = 0; i < currentRecipe->materials.size(); ++i) {
    // Looked up afresh for each material, because erasing an entry shifts the indices of those
    // after it.
    const int index = inventory->IndexOf(*currentRecipe->materials[i]);
    if (index < 0) continue;
    inventory->itemsCount[index] -= currentRecipe->materialsCount[i];
    // With 5 units held and 3 needed the entry stays at 2; with 3 held it reaches 0 and leaves
    // both lists, which keeps them matched by index.
    if (inventory->itemsCount[index] == 0) {
      inventory->items.erase(inventory->items.begin() + index);
      inventory->itemsCount.erase(inventory->itemsCount.begin() + index);
    }
  }
  if (inventory->Add(*currentRecipe->item, 1)) {
    GlobalEventManager::SendItemCrafted(currentRecipe->item);
  } else {
    inventory->items = items;
    inventory->itemsCount = counts;
  }

  if (craftingUI) {
    craftingUI->UpdateInventoryUI();
    craftingUI->UpdateRecipesUI();
    craftingUI->UpdateMaterialsUI();
  }
  if (inventory->inventoryUI) {
    inventory->inventoryUI->UpdateUI();
    inventory->inventoryUI->UpdateHealButton();
  }
}

void CraftingManager::OnTriggerEnter(engine::Collider& other) {
  currentRecipe = nullptr;
  if (!other.gameObject().CompareTag("Player") || !craftingUI) return;
  craftingUI->ActivateUI();
  craftingUI->UpdateInventoryUI();
  craftingUI->UpdateRecipesUI();
  craftingUI->UpdateMaterialsUI();
}

void CraftingManager::OnTriggerExit(engine::Collider& other) {
  if (other.gameObject().CompareTag("Player") && craftingUI) craftingUI->DiactivateUI();
}
