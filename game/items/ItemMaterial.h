#pragma once
// A crafting material: piles up in one entry and is spent by recipes.

#include "game/items/Item.h"

class ItemMaterial : public Item {
 public:
  ItemType itemType() const override { return ItemType::MATERIAL; }
  bool isCountable() const override { return true; }
};
