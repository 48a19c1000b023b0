#pragma once
// Scene-wide event lists: the places where something happens raise them, quest goals count.

#include "engine/event/EventList.h"
#include "game/core/GlobalEnemyManager.h"

class Item;

class GlobalEventManager {
 public:
  static inline engine::EventList<GlobalEnemyManager::EnemyType> OnEnemyKilled;
  static inline engine::EventList<Item*> OnItemPickedUp;
  static inline engine::EventList<Item*> OnItemBuy;
  static inline engine::EventList<Item*> OnItemCrafted;

  static void SendEnemyKilled(GlobalEnemyManager::EnemyType enemyType);
  static void SendItemPickedUp(Item* itemPickedUp);
  static void SendItemBuy(Item* itemBought);
  // Once the product of a craft is in the inventory.
  static void SendItemCrafted(Item* itemCrafted);
};
