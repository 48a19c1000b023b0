#pragma once
// The crafting screen of the station: the player's list items, the recipes found so far at
// their places in the station's table, and the selected recipe's materials with the craft
// button. It opens and closes through its ModalScreen, pausing the game.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
class ModalScreen;
class Text;
}  // namespace engine

class CraftingItemSlot;
class CraftingManager;
class CraftingRecipeSlot;
class Inventory;

class CraftingUI : public engine::Component {
 public:
  engine::Ref<engine::Transform> inventoryParent;  // slot lists grow them to what is shown
  engine::Ref<engine::Transform> recipesParent;
  engine::Ref<engine::Transform> materialsParent;
  std::vector<CraftingItemSlot*> inventorySlots;
  std::vector<CraftingRecipeSlot*> recipeSlots;
  std::vector<CraftingItemSlot*> materialSlots;
  engine::Ref<engine::Text> itemName;  // the selected recipe's product
  engine::Ref<engine::Text> itemDescription;
  engine::Ref<engine::Text> craftButtonText;
  engine::Ref<engine::Image> craftButtonImage;
  engine::Color craftButtonActive{0.3f, 0.78f, 0.45f, 0.9f};
  engine::Color craftButtonDisabled{1, 1, 1, 0.13f};
  engine::Ref<engine::ModalScreen> ui;  // the screen itself
  Inventory* inventory = nullptr;
  engine::Ref<CraftingManager> craftingManager;  // the inventory's station

  void ActivateUI();
  void DiactivateUI();
  void UpdateInventoryUI();
  // Every shown recipe's availability recomputed.
  void UpdateRecipesUI();
  void UpdateMaterialsUI();
  // The craft button: crafts the selected recipe at the station.
  void Craft();

  void Start() override;

 private:
  void TakeBooks();
};
