#pragma once
// Buy an item in the shop: counts purchases of an item of the required item's name.

#include "game/quests/QuestGoal.h"

class Item;

class BuyItemGoal : public QuestGoal {
 public:
  Item* requiredItem = nullptr;
  std::string itemName;  // shown in the progress line

  void AssignGoal() override;
  void CompleteGoal() override;
  std::string GetDescription() const override;

  void UpdateCount(Item* x);
  void CheckGoal(Item* x);
};
