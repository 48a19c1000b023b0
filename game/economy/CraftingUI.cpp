/*
 * Draws the crafting screen from the inventory and the station, refilling a whole list at each
 * update instead of tracking changes. Each update fetches its sources, grows its slot list to fit,
 * fills the slots in use and clears the rest. The station drives the updates when the player
 * enters, selects or crafts. Recipes must be updated before materials, because filling the recipe
 * slots recomputes the flag that sets the craft button's colour and text.
 */
#include "game/economy/CraftingUI.h"

#include <string>

#include "engine/data/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/SlotList.h"
#include "engine/ui/Text.h"
#include "game/economy/CraftingItemSlot.h"
#include "game/economy/CraftingManager.h"
#include "game/economy/CraftingRecipeSlot.h"
#include "game/economy/Recipe.h"
#include "game/items/Inventory.h"
#include "game/items/Item.h"

LR_COMPONENT(CraftingUI) {
  type.Field("inventoryParent", &CraftingUI::inventoryParent);
  type.Field("recipesParent", &CraftingUI::recipesParent);
  type.Field("materialsParent", &CraftingUI::materialsParent);
  type.Field("itemName", &CraftingUI::itemName);
  type.Field("itemDescription", &CraftingUI::itemDescription);
  type.Field("craftButtonText", &CraftingUI::craftButtonText);
  type.Field("craftButtonImage", &CraftingUI::craftButtonImage);
  type.Field("craftButtonActive", &CraftingUI::craftButtonActive);
  type.Field("craftButtonDisabled", &CraftingUI::craftButtonDisabled);
  type.Field("ui", &CraftingUI::ui);
  type.Method("ActivateUI", &CraftingUI::ActivateUI);
  type.Method("DiactivateUI", &CraftingUI::DiactivateUI);
  type.Method("UpdateInventoryUI", &CraftingUI::UpdateInventoryUI);
  type.Method("UpdateRecipesUI", &CraftingUI::UpdateRecipesUI);
  type.Method("UpdateMaterialsUI", &CraftingUI::UpdateMaterialsUI);
  type.Method("Craft", &CraftingUI::Craft);
}

void CraftingUI::Start() {
  TakeBooks();
}

// Taken again when needed: a player who starts inside the station opens it before any
// first-frame call.
void CraftingUI::TakeBooks() {
  // Each pointer is kept once found. The inventory comes first, since the station is reached
  // through it.
  if (!inventory) inventory = Inventory::instance;
  if (inventory && !craftingManager) craftingManager = inventory->craftingManager;
}

void CraftingUI::ActivateUI() {
  TakeBooks();
  // The button is reset only when the screen opens from closed; a repeated call while it is shown
  // leaves the current selection's text and colour alone.
  if (ui && !ui->isShown()) {
    if (craftButtonImage) craftButtonImage->color = craftButtonDisabled;
    if (craftButtonText) craftButtonText->text = "Select recipe";
  }
  if (ui) ui->Open();
}

void CraftingUI::DiactivateUI() {
  if (ui) ui->Close();
}

void CraftingUI::UpdateInventoryUI() {
  TakeBooks();
  if (!inventory) return;
  const int entries = static_cast<int>(inventory->items.size());
  inventorySlots = engine::SlotList::Grown<CraftingItemSlot>(inventoryParent.Get(), entries);
  // The loop runs over the slots, not the entries, since there can be more of them: with 8 slots
  // and 5 entries, slots 5 to 7 are cleared of what they showed before.
  for (int i = 0; i < static_cast<int>(inventorySlots.size()); ++i) {
    CraftingItemSlot& slot = *inventorySlots[i];
    if (i >= entries) {
      slot.ClearSlot();
      continue;
    }
    Item* item = inventory->items[i];
    const int units = inventory->itemsCount[i];
    slot.AddItem(item);
    // A single unit gets no label: 3 units of a countable item show "3", while 1 unit, or an item
    // that is not counted, passes an empty text that hides the label.
    slot.ShowCount(item->isCountable() && units > 1 ? std::to_string(units) : "");
  }
}

void CraftingUI::UpdateRecipesUI() {
  TakeBooks();
  CraftingManager* station = craftingManager.Get();
  // Without a station the table counts as empty, so every slot below is hidden and cleared.
  const int table = station ? static_cast<int>(station->recipes.size()) : 0;
  recipeSlots = engine::SlotList::Grown<CraftingRecipeSlot>(recipesParent.Get(), table);
  for (int i = 0; i < static_cast<int>(recipeSlots.size()); ++i) {
    CraftingRecipeSlot& slot = *recipeSlots[i];
    // A slot shows the recipe at its own index: with recipes found at 0 and 2, slot 1 is hidden
    // and slot 2 still holds recipe 2.
    Recipe* recipe = i < table ? station->recipes[i] : nullptr;
    // Slots line up with the table: a recipe not found yet is a gap.
    slot.gameObject().SetActive(recipe != nullptr);
    if (!recipe) {
      slot.ClearSlot();
      continue;
    }
    // Also recomputes the recipe's craftAvailable against the inventory.
    slot.AddRecipe(recipe);
    slot.ShowSelected(recipe == station->currentRecipe);
  }
}

void CraftingUI::UpdateMaterialsUI() {
  TakeBooks();
  // With nothing selected the needed count is 0, which empties the whole list and leads to the
  // prompts further down.
  Recipe* recipe = craftingManager ? craftingManager->currentRecipe : nullptr;
  const int needed = recipe ? static_cast<int>(recipe->materials.size()) : 0;
  materialSlots = engine::SlotList::Grown<CraftingItemSlot>(materialsParent.Get(), needed);
  for (int i = 0; i < static_cast<int>(materialSlots.size()); ++i) {
    CraftingItemSlot& slot = *materialSlots[i];
    slot.gameObject().SetActive(i < needed);
    if (i >= needed) {
      slot.ClearSlot();
      continue;
    }
    slot.AddItem(recipe->materials[i]);
    // The units the recipe asks for, not those held; unlike in the belongings list, a count of 1
    // is shown too.
    slot.ShowCount(std::to_string(recipe->materialsCount[i]));
  }
  const Item* product = recipe ? recipe->item : nullptr;
  if (itemName) itemName->text = product ? product->name : "Tap a recipe";
  if (itemDescription) itemDescription->text = product ? product->description : "";
  // Without a recipe the button keeps asking for one.
  if (!recipe) {
    if (craftButtonImage) craftButtonImage->color = craftButtonDisabled;
    if (craftButtonText) craftButtonText->text = "Select recipe";
    return;
  }
  // The flag is read as the last check left it and not recomputed here, so after a change to the
  // inventory UpdateRecipesUI has to run first.
  if (craftButtonImage)
    craftButtonImage->color = recipe->craftAvailable ? craftButtonActive : craftButtonDisabled;
  if (craftButtonText)
    craftButtonText->text = recipe->craftAvailable ? "Craft" : "Not enough resources";
}

void CraftingUI::Craft() {
  TakeBooks();
  // No redraw is needed here: the station updates all three lists itself once it gets past its
  // checks.
  if (craftingManager) craftingManager->Craft();
}
