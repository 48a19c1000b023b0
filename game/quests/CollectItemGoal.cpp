#include "game/quests/CollectItemGoal.h"

#include "game/core/GlobalEventManager.h"
#include "game/items/Inventory.h"
#include "game/items/Item.h"

LR_ASSET(CollectItemGoal) {
  type.Base<QuestGoal>();
  type.Field("requiredItem", &CollectItemGoal::requiredItem);
  type.Field("itemName", &CollectItemGoal::itemName);
  type.Field("getItems", &CollectItemGoal::getItems);
}

void CollectItemGoal::AssignGoal() {
  completed = false;
  Listen(*this, GlobalEventManager::OnItemPickedUp);
}

void CollectItemGoal::CompleteGoal() {
  QuestGoal::CompleteGoal();
  if (!getItems || !requiredItem || !Inventory::instance) return;
  // The whole stack goes: its count drops to the last unit, which Remove takes with the
  // entry. Only list entries are taken; ammunition and specials have no stack to hand over.
  Inventory& inventory = *Inventory::instance;
  for (size_t i = 0; i < inventory.items.size(); ++i) {
    if (!SameItem(inventory.items[i], requiredItem)) continue;
    inventory.itemsCount[i] = 1;
    inventory.Remove(*inventory.items[i]);
    return;
  }
}

std::string CollectItemGoal::GetDescription() const {
  return LeftLine(itemName);
}

void CollectItemGoal::UpdateCount(Item* x) {
  if (!SameItem(x, requiredItem)) return;
  Count();
}

void CollectItemGoal::CheckGoal(Item*) {
  CompleteWhenReached();
}
