#pragma once
// Money lying in the world: a pickup pays it to the player, the inventory never holds it.

#include "game/items/Item.h"

class ItemMoney : public Item {
 public:
  ItemType itemType() const override { return ItemType::MONEY; }
  bool isCountable() const override { return false; }
};
