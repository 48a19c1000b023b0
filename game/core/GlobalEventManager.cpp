/*
 * Forwards each game event to the listeners of its list. The lists are static, so they outlive any
 * one scene's objects.
 */
#include "game/core/GlobalEventManager.h"

void GlobalEventManager::SendEnemyKilled(GlobalEnemyManager::EnemyType enemyType) {
  OnEnemyKilled.Invoke(enemyType);
}

void GlobalEventManager::SendItemPickedUp(Item* itemPickedUp) {
  OnItemPickedUp.Invoke(itemPickedUp);
}

void GlobalEventManager::SendItemBuy(Item* itemBought) {
  OnItemBuy.Invoke(itemBought);
}

void GlobalEventManager::SendItemCrafted(Item* itemCrafted) {
  OnItemCrafted.Invoke(itemCrafted);
}
