#pragma once
// An armor set to wear: one entry per copy; armorId is its place in the armor sets' table.

#include "game/items/Item.h"

class ItemArmor : public Item {
 public:
  int armorId = 0;

  ItemType itemType() const override { return ItemType::ARMOR; }
  bool isCountable() const override { return false; }
  // Armor sets are not worn yet: until they are, using one takes nothing from the inventory.
  bool Use() override { return false; }
};
