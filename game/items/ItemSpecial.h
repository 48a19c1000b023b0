#pragma once
// A special such as a grenade: its units are counted by specialId, its place in the weapon
// manager's specials.

#include "game/items/Item.h"

class ItemSpecial : public Item {
 public:
  int specialId = 0;
  int specialsCount = 0;  // kept with the asset; the pickup's count is what is added

  ItemType itemType() const override { return ItemType::SPECIAL; }
  bool isCountable() const override { return true; }
  bool Use() override;
};
