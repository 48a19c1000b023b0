/*
 * Takes the recipe in the first trigger step with the player, with no filling and no inventory
 * check. Leaving the trigger only hides the button and the marker.
 */
#include "game/items/RecipePickup.h"

#include "engine/data/Reflection.h"
#include "engine/ui/Button.h"
#include "game/economy/Recipe.h"

LR_COMPONENT(RecipePickup) {
  type.Base<WorldPickup>();
  type.Field("recipe", &RecipePickup::recipe);
  type.Method("PickUp", &RecipePickup::PickUp);
}

void RecipePickup::OnTriggerStay(engine::Collider& other) {
  if (IsPlayer(other)) PickUp();
}

void RecipePickup::OnTriggerExit(engine::Collider& other) {
  if (!IsPlayer(other)) return;
  HidePickUpButton();
  HideBillboard();
}

void RecipePickup::PickUp() {
  PlaceEffect();
  // The button belongs to the game manager, not to this pickup, so it would not go with the root.
  HidePickUpButton();
  if (recipe) recipe->EnableRecipe();
  DestroyParent();
}

void RecipePickup::HidePickUpButton() {
  if (buttonPickUp) buttonPickUp->gameObject().SetActive(false);
}
