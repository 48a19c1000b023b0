/*
 * Using the item asks the weapon manager for weaponId and passes its answer on; with no manager it
 * reports false.
 */
#include "game/items/ItemWeapon.h"

#include "game/combat/WeaponManager.h"
#include "game/core/GameManager.h"

LR_ASSET(ItemWeapon) {
  type.Base<Item>();
  type.Field("weaponId", &ItemWeapon::weaponId);
}

bool ItemWeapon::Use() {
  WeaponManager* manager =
      GameManager::instance ? GameManager::instance->weaponManager.Get() : nullptr;
  return manager && manager->SelectWeapon(weaponId);
}
