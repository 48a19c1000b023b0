/*
 * Switches between entries of the weapon and special tables, at most one of each being current.
 * Both kinds go through the same equipment helpers, which receive the table, the current entry,
 * its selected flag and a callback that puts the held one down. Weapons need an extra check
 * because their item moves back to the inventory. Weapon::Select itself writes currentWeapon.
 */
#include "game/combat/WeaponManager.h"

#include "engine/data/Reflection.h"
#include "game/combat/EquipmentTable.h"
#include "game/combat/SpecialWeapon.h"
#include "game/combat/Weapon.h"
#include "game/items/Inventory.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemSpecial.h"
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

// Both tests come before Swap, so a refusal leaves the held weapon in place.
bool WeaponManager::SelectWeapon(int weaponId) {
  if (!IsWeaponId(weaponId) || !equipment::ItemCanGoBack(currentWeapon.Get())) return false;
  Swap(weaponId, true);
  return true;
}

bool WeaponManager::RestoreWeapon(int weaponId) {
  if (!IsWeaponId(weaponId)) return false;
  Swap(weaponId, false);
  return true;
}

// returnHeldItem is passed on to Weapon::Deselect and is the only difference between choosing a
// weapon and restoring one.
void WeaponManager::Swap(int weaponId, bool returnHeldItem) {
  equipment::Swap(weapons, currentWeapon.Get(), weaponSelected, weaponId,
                  [&](Weapon& held) { held.Deselect(returnHeldItem); });
}

void WeaponManager::DeselectCurrent() {
  if (!equipment::ItemCanGoBack(currentWeapon.Get())) return;
  equipment::TakeOffCurrent(weapons, currentWeapon.Get(), weaponSelected,
                            [](Weapon& held) { held.Deselect(); });
}

// With A held and B, C in the list, B is taken up, A joins the end and B is removed, leaving C, A.
// The next call takes C.
void WeaponManager::SelectNextWeapon() {
  if (!Inventory::instance) return;
  for (Item* item : Inventory::instance->items) {
    auto* weapon = dynamic_cast<ItemWeapon*>(item);
    if (!weapon) continue;
    // Removed only after a successful switch, so a refused weapon stays in the list.
    if (SelectWeapon(weapon->weaponId)) Inventory::instance->Remove(*weapon);
    // Ends the loop even on a refusal. Going on would also be wrong after a switch, which changes
    // the list being walked.
    return;
  }
}

// A special's units stay counted in the inventory: nothing goes back.
void WeaponManager::SelectSpecial(int specialId) {
  if (!IsSpecialId(specialId)) return;
  equipment::Swap(specials, currentSpecial.Get(), specialSelected, specialId,
                  [](SpecialWeapon& held) { held.Deselect(); });
}

void WeaponManager::DeselectSpecial() {
  equipment::TakeOffCurrent(specials, currentSpecial.Get(), specialSelected,
                            [](SpecialWeapon& held) { held.Deselect(); });
}

bool WeaponManager::IsWeaponId(int weaponId) const {
  return equipment::IsId(weapons, weaponId);
}

bool WeaponManager::IsSpecialId(int specialId) const {
  return equipment::IsId(specials, specialId);
}

// Checks both directions, items against tables and then tables against items. The member pointer
// tells the shared helper which id field to read.
void WeaponManager::CheckItems(const ItemDatabase& database) const {
  equipment::CheckIds(database, weapons, "weapon", "weaponId", &ItemWeapon::weaponId);
  equipment::CheckIds(database, specials, "specials", "specialId", &ItemSpecial::specialId);
  equipment::CheckEntries(weapons, "weapon", "weaponId", &ItemWeapon::weaponId);
  equipment::CheckEntries(specials, "specials", "specialId", &ItemSpecial::specialId);
}
