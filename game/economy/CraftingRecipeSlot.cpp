/*
 * Shows a recipe as its product's icon, tinted by whether it can be crafted now, and passes a tap
 * on to the station reached through the inventory singleton. The station then redraws its screen,
 * which comes back to this slot through AddRecipe and ShowSelected.
 */
#include "game/economy/CraftingRecipeSlot.h"

#include "engine/data/Reflection.h"
#include "engine/ui/Image.h"
#include "game/economy/CraftingManager.h"
#include "game/economy/Recipe.h"
#include "game/items/Inventory.h"
#include "game/items/Item.h"

LR_COMPONENT(CraftingRecipeSlot) {
  type.Field("icon", &CraftingRecipeSlot::icon);
  type.Field("frame", &CraftingRecipeSlot::frame);
  type.Field("enabledColor", &CraftingRecipeSlot::enabledColor);
  type.Field("disabledColor", &CraftingRecipeSlot::disabledColor);
  type.Method("SelectRecipe", &CraftingRecipeSlot::SelectRecipe);
}

void CraftingRecipeSlot::AddRecipe(Recipe* newRecipe) {
  recipe = newRecipe;
  if (!recipe) return;
  // Done before the icon check, so the recipe's flag is fresh even for a slot without an icon.
  recipe->CheckCraftAvailable();
  if (!icon) return;
  icon->sprite = recipe->item ? recipe->item->icon : "";
  icon->gameObject().SetActive(true);
  icon->color = recipe->craftAvailable ? enabledColor : disabledColor;
}

void CraftingRecipeSlot::ClearSlot() {
  recipe = nullptr;
  if (icon) {
    icon->sprite.clear();
    icon->gameObject().SetActive(false);
  }
  // Slots are reused between redraws, so a highlight left on would mark an empty slot.
  ShowSelected(false);
}

void CraftingRecipeSlot::SelectRecipe() {
  Inventory* inventory = Inventory::instance;
  if (recipe && inventory && inventory->craftingManager)
    inventory->craftingManager->SelectRecipe(recipe);
}

// Frame highlight (151, 227, 255) on the selected recipe, as the inventory's equipment slots.
void CraftingRecipeSlot::ShowSelected(bool selected) {
  if (frame)
    frame->color = selected ? engine::Color(151 / 255.0f, 227 / 255.0f, 1, 1) : engine::Color(1);
}
