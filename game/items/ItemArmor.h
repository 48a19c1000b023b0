#pragma once
// An armor set to wear: one entry per copy; armorId is its place in the armor sets' table.

#include "game/items/Item.h"

class ItemArmor : public Item {
 public:
  int armorId = 0;

  ItemType itemType() const override { return ItemType::ARMOR; }
  bool isCountable() const override { return false; }
  // Wears the set; false when the worn set's item could not go back to a full list.
  bool Use() override;
};
