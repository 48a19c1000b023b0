/*
 * Using the item selects its specialId in the weapon manager and reports true; without a game
 * manager or weapon manager nothing happens and it reports false.
 */
#include "game/items/ItemSpecial.h"

#include "game/combat/WeaponManager.h"
#include "game/core/GameManager.h"

LR_ASSET(ItemSpecial) {
  type.Base<Item>();
  type.Field("specialId", &ItemSpecial::specialId);
  type.Field("specialsCount", &ItemSpecial::specialsCount);
}

bool ItemSpecial::Use() {
  WeaponManager* manager =
      GameManager::instance ? GameManager::instance->weaponManager.Get() : nullptr;
  if (!manager) return false;
  manager->SelectSpecial(specialId);
  return true;
}
