#pragma once
// A recipe lying in the world. Walking into it enters the recipe into the crafting station's
// table at once, full inventory or not; it is not saved.

#include "game/items/WorldPickup.h"

class Recipe;

class RecipePickup : public WorldPickup {
 public:
  Recipe* recipe = nullptr;

  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  void PickUp();

 private:
  void HidePickUpButton();
};
