#include "game/combat/WeaponManager.h"

#include <string>

#include "engine/data/Reflection.h"
#include "engine/platform/Toasts.h"
#include "game/combat/SpecialWeapon.h"
#include "game/combat/Weapon.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryUI.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemSpecial.h"
#include "game/items/ItemTable.h"
#include "game/items/ItemWeapon.h"

LR_COMPONENT(WeaponManager) {
  type.Field("weapons", &WeaponManager::weapons);
  type.Field("currentWeapon", &WeaponManager::currentWeapon);
  type.Field("weaponSelected", &WeaponManager::weaponSelected);
  type.Field("specials", &WeaponManager::specials);
  type.Field("currentSpecial", &WeaponManager::currentSpecial);
  type.Field("specialSelected", &WeaponManager::specialSelected);
  type.Method("DeselectCurrent", &WeaponManager::DeselectCurrent);
  type.Method("SelectNextWeapon", &WeaponManager::SelectNextWeapon);
  type.Method("SelectSpecial", &WeaponManager::SelectSpecial);
  type.Method("DeselectSpecial", &WeaponManager::DeselectSpecial);
}

bool WeaponManager::SelectWeapon(int weaponId) {
  if (!IsWeaponId(weaponId) || !HeldItemCanGoBack()) return false;
  Swap(weaponId, true);
  return true;
}

bool WeaponManager::RestoreWeapon(int weaponId) {
  if (!IsWeaponId(weaponId)) return false;
  Swap(weaponId, false);
  return true;
}

void WeaponManager::Swap(int weaponId, bool returnHeldItem) {
  if (currentWeapon) currentWeapon->Deselect(returnHeldItem);
  weapons[weaponId]->Select();
  // The empty choice leaves the flag: only taking the weapon off clears it.
  if (weaponId != 0) weaponSelected = true;
  RefreshScreen();
}

void WeaponManager::DeselectCurrent() {
  if (!HeldItemCanGoBack()) return;
  if (currentWeapon) currentWeapon->Deselect();
  if (!weapons.empty() && weapons[0]) weapons[0]->Select();
  weaponSelected = false;
  RefreshScreen();
}

void WeaponManager::SelectNextWeapon() {
  if (!Inventory::instance) return;
  for (Item* item : Inventory::instance->items) {
    auto* weapon = dynamic_cast<ItemWeapon*>(item);
    if (!weapon) continue;
    if (SelectWeapon(weapon->weaponId)) Inventory::instance->Remove(*weapon);
    return;
  }
}

void WeaponManager::SelectSpecial(int specialId) {
  if (!IsSpecialId(specialId)) return;
  if (currentSpecial) currentSpecial->Deselect();
  specials[specialId]->Select();
  if (specialId != 0) specialSelected = true;
  RefreshScreen();
}

void WeaponManager::DeselectSpecial() {
  if (currentSpecial) currentSpecial->Deselect();
  if (!specials.empty() && specials[0]) specials[0]->Select();
  specialSelected = false;
  RefreshScreen();
}

bool WeaponManager::IsWeaponId(int weaponId) const {
  return weaponId >= 0 && weaponId < static_cast<int>(weapons.size()) && weapons[weaponId];
}

bool WeaponManager::IsSpecialId(int specialId) const {
  return specialId >= 0 && specialId < static_cast<int>(specials.size()) && specials[specialId];
}

// A full list would refuse the held weapon's item, and it would be kept nowhere.
bool WeaponManager::HeldItemCanGoBack() const {
  if (!currentWeapon || !currentWeapon->item || !Inventory::instance ||
      !Inventory::instance->IsFull())
    return true;
  engine::Toasts::Main().Show("Inventory full");
  return false;
}

void WeaponManager::RefreshScreen() const {
  if (Inventory::instance && Inventory::instance->inventoryUI)
    Inventory::instance->inventoryUI->UpdateUI();
}

void WeaponManager::CheckItems(const ItemDatabase& database) const {
  itemtable::CheckIds(database, weapons, "weapon", "weaponId", &ItemWeapon::weaponId);
  itemtable::CheckIds(database, specials, "specials", "specialId", &ItemSpecial::specialId);
  itemtable::CheckEntries(weapons, "weapon", "weaponId", &ItemWeapon::weaponId);
  itemtable::CheckEntries(specials, "specials", "specialId", &ItemSpecial::specialId);
}
