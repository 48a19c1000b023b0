/*
 * Counts purchases: AssignGoal subscribes to OnItemBuy, then each purchase runs UpdateCount, which
 * passes over other items, and CheckGoal, which completes the goal at the required amount.
 */
#include "game/quests/BuyItemGoal.h"

#include "game/core/GlobalEventManager.h"
#include "game/items/Item.h"

LR_ASSET(BuyItemGoal) {
  type.Base<QuestGoal>();
  type.Field("requiredItem", &BuyItemGoal::requiredItem);
  type.Field("itemName", &BuyItemGoal::itemName);
}

void BuyItemGoal::AssignGoal() {
  completed = false;
  // Needs a goal owned by a shared_ptr, as Quest::AssignQuest provides.
  Listen(*this, GlobalEventManager::OnItemBuy);
}

void BuyItemGoal::CompleteGoal() {
  QuestGoal::CompleteGoal();
}

std::string BuyItemGoal::GetDescription() const {
  return "Buy a " + itemName + " in shop";
}

void BuyItemGoal::UpdateCount(Item* x) {
  if (!SameItem(x, requiredItem)) return;
  Count();
}

void BuyItemGoal::CheckGoal(Item*) {
  CompleteWhenReached();
}
