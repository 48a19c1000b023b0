#pragma once
// A weapon to hold: one entry per copy; weaponId is its place in the weapon manager's table.

#include "game/items/Item.h"

class ItemWeapon : public Item {
 public:
  int weaponId = 0;

  ItemType itemType() const override { return ItemType::WEAPON; }
  bool isCountable() const override { return false; }
  // False when the swap is refused because the held weapon's item has no room to go back.
  bool Use() override;
};
