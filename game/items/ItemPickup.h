#pragma once
// An item lying in the world: placed in the scene, thrown out of a zombie or the inventory, or
// made by an item spawner. Walking into it takes it; a story item must be stood on for 0.8 s
// while its bar fills, and only one story item fills at a time. Money goes to the player's
// purse, never into the inventory.

#include "game/items/WorldPickup.h"

class Item;

class ItemPickup : public WorldPickup {
 public:
  Item* item = nullptr;
  engine::Ref<engine::GameObject> pickIndicator;  // the story bar; its x scale is the progress
  int count = -1;                                 // handed to the inventory, or the money paid
  float picking = 0;

  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  void PickUp();

 private:
  void SetProgress(float progress);
  bool billboardShown_ = false;
};
