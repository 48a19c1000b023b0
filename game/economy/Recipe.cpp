/*
 * Tests a recipe against the inventory, enters it into the station's table and validates its data
 * on load. The load checks matter to the rest: both the availability test and the station's
 * crafting index materials and materialsCount with the same number and rely on the lists being
 * equally long. The result of a test stays in craftAvailable, where the screen and the station
 * read it.
 */
#include "game/economy/Recipe.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/data/Reflection.h"
#include "game/economy/CraftingManager.h"
#include "game/items/InvPreviewManager.h"
#include "game/items/Inventory.h"
#include "game/items/Item.h"

LR_ASSET(Recipe) {
  type.Field("item", &Recipe::item);
  type.Field("recipeId", &Recipe::recipeId);
  type.Field("materials", &Recipe::materials);
  type.Field("materialsCount", &Recipe::materialsCount);
}

void Recipe::CheckCraftAvailable() {
  // Stays false until every material has passed, so each early return means unavailable. A recipe
  // with no materials passes at once when there is an inventory.
  craftAvailable = false;
  Inventory* inventory = Inventory::instance;
  if (!inventory) return;
  for (size_t i = 0; i < materials.size(); ++i) {
    const int index = materials[i] ? inventory->IndexOf(*materials[i]) : -1;
    // A material with no entry has a negative index, which must be ruled out before the count is
    // read. Needing 3, a count of 2 fails and 3 passes.
    if (index < 0 || inventory->itemsCount[index] < materialsCount[i]) return;
  }
  craftAvailable = true;
}

void Recipe::EnableRecipe() {
  Inventory* inventory = Inventory::instance;
  CraftingManager* station = inventory ? inventory->craftingManager.Get() : nullptr;
  if (!station) return;
  if (recipeId < 0 || recipeId >= static_cast<int>(station->recipes.size())) {
    // A table too short for it has no place to show it: found, it would be lost unseen.
    engine::Log::Warning("Recipe for '" + (item ? item->name : std::string("nothing")) +
                         "': recipeId " + std::to_string(recipeId) + " is outside the station's " +
                         std::to_string(station->recipes.size()) + " recipes; not entered");
    return;
  }
  // The id is the position, so entering the same recipe again changes nothing in the table, while
  // another recipe with the same id takes the place over.
  station->recipes[recipeId] = this;
  if (inventory->preview) inventory->preview->AddRecipe(*this);
}

// A recipe that names no product, or materials without their counts, could never be crafted.
void Recipe::OnLoaded(engine::LoadContext& ctx) {
  if (!item) {
    ctx.SetPointer("/item");
    ctx.Fail("a recipe names its product item");
  }
  if (materials.size() != materialsCount.size()) {
    ctx.SetPointer("/materialsCount");
    ctx.Fail("one count per material (" + std::to_string(materials.size()) + "), found " +
             std::to_string(materialsCount.size()));
  }
  for (size_t i = 0; i < materials.size(); ++i)
    if (!materials[i]) {
      // Points the error at the element itself: an empty second material is reported at
      // "/materials/1".
      ctx.SetPointer("/materials/" + std::to_string(i));
      ctx.Fail("a material item, found none");
    }
}
