#pragma once
// A healing item: using it heals the player by HPCount, and by the player's healBonus from the
// healing upgrades, and shows its effect at the player.

#include "game/items/Item.h"

class ItemHeal : public Item {
 public:
  int HPCount = 0;
  engine::Ref<engine::GameObject> healIndicator;  // template

  ItemType itemType() const override { return ItemType::HEAL; }
  bool isCountable() const override { return true; }
  bool Use() override;
};
