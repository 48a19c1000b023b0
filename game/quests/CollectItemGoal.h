#pragma once
// Collect items in the world: counts pickups (not units) of an item of the required item's
// name. With getItems the collected stack is taken from the inventory on completion.

#include "game/quests/QuestGoal.h"

class Item;

class CollectItemGoal : public QuestGoal {
 public:
  Item* requiredItem = nullptr;
  std::string itemName;  // shown in the progress line
  bool getItems = false;

  void AssignGoal() override;
  void CompleteGoal() override;
  std::string GetDescription() const override;

  void UpdateCount(Item* x);
  void CheckGoal(Item* x);
};
