#pragma once
// The tables of weapons and specials (entry i belongs to the item whose id is i; entry 0 is
// the empty choice) and the switch between them when an item is used, a save is loaded or
// the player takes equipment off.

#include <vector>

#include "engine/core/Component.h"

class ItemDatabase;
class SpecialWeapon;
class Weapon;

class WeaponManager : public engine::Component {
 public:
  std::vector<engine::Ref<Weapon>> weapons;
  engine::Ref<Weapon> currentWeapon;
  bool weaponSelected = false;
  std::vector<engine::Ref<SpecialWeapon>> specials;
  engine::Ref<SpecialWeapon> currentSpecial;
  bool specialSelected = false;

  // The held weapon's item goes back to the inventory before the new one is selected. With the
  // list full it could not: then nothing changes, "Inventory full" shows and this returns
  // false, whoever asks (an item's use, loading, the take-off control).
  bool SelectWeapon(int weaponId);
  // Loading: the saved weapon takes the place of the scene's own choice, whose item was never
  // the player's and so goes nowhere (nor is refused by a full list). False for an id with no
  // weapon.
  bool RestoreWeapon(int weaponId);
  void DeselectCurrent();
  // Takes up the first weapon item of the inventory's list; the held one goes back to its end,
  // so that repeated calls go round every weapon carried.
  void SelectNextWeapon();
  void SelectSpecial(int specialId);
  void DeselectSpecial();

  // Whether the id has an entry in its table (0, the empty choice, included).
  bool IsWeaponId(int weaponId) const;
  bool IsSpecialId(int specialId) const;

  // Throws engine::LoadError naming the item file and field when an item of the database has
  // no place in these tables, or a table entry carries an item of another place.
  void CheckItems(const ItemDatabase& database) const;

 private:
  void Swap(int weaponId, bool returnHeldItem);
};
