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

namespace {

[[noreturn]] void Fault(const Item& item, const std::string& field, const std::string& what) {
  throw engine::LoadError(item.assetPath + ": at /" + field + ": " + what);
}

// Entry 0 is the empty choice; entry i holds the item whose id is i.
template <class Entry, class ItemKind>
void CheckTable(const std::vector<engine::Ref<Entry>>& table, const char* tableName,
                const char* field, int ItemKind::*id) {
  for (size_t i = 0; i < table.size(); ++i) {
    Item* item = table[i] ? table[i]->item : nullptr;
    if (!item) continue;
    auto* kind = dynamic_cast<ItemKind*>(item);
    if (i == 0)
      Fault(*item, field,
            std::string("entry 0 of the ") + tableName +
                " table is the empty choice and carries no item");
    if (!kind)
      Fault(*item, field,
            std::string("is carried by entry ") + std::to_string(i) + " of the " + tableName +
                " table ('" + table[i]->name() + "') but is no " +
                engine::EnumName(ItemKind().itemType()) + " item");
    if (kind->*id != static_cast<int>(i))
      Fault(*item, field,
            std::to_string(kind->*id) + " but the item is carried by entry " + std::to_string(i) +
                " of the " + tableName + " table ('" + table[i]->name() + "')");
  }
}

}  // namespace

void WeaponManager::CheckItems(const ItemDatabase& database) const {
  for (Item* item : database.items) {
    if (auto* weapon = dynamic_cast<ItemWeapon*>(item)) {
      if (weapon->weaponId < 1 || weapon->weaponId >= static_cast<int>(weapons.size()))
        Fault(*item, "weaponId",
              std::to_string(weapon->weaponId) + " is no place in the weapon table (1 to " +
                  std::to_string(static_cast<int>(weapons.size()) - 1) + ")");
    } else if (auto* special = dynamic_cast<ItemSpecial*>(item)) {
      if (special->specialId < 1 || special->specialId >= static_cast<int>(specials.size()))
        Fault(*item, "specialId",
              std::to_string(special->specialId) + " is no place in the specials table (1 to " +
                  std::to_string(static_cast<int>(specials.size()) - 1) + ")");
    }
  }
  CheckTable(weapons, "weapon", "weaponId", &ItemWeapon::weaponId);
  CheckTable(specials, "specials", "specialId", &ItemSpecial::specialId);
}
