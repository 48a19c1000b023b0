/*
 * Wears an armor set by passing its armorId to the armor manager; without a manager, Use returns
 * false.
 */
#include "game/items/ItemArmor.h"

#include "game/combat/ArmorManager.h"
#include "game/core/GameManager.h"

LR_ASSET(ItemArmor) {
  type.Base<Item>();
  type.Field("armorId", &ItemArmor::armorId);
}

bool ItemArmor::Use() {
  ArmorManager* manager =
      GameManager::instance ? GameManager::instance->armorManager.Get() : nullptr;
  return manager && manager->SelectArmor(armorId);
}
