#pragma once
// The table of armor sets (entry i belongs to the item whose armorId is i; entry 0 is the
// empty choice) and the switch between them when an armor item is used, a save is loaded or
// the player takes the armor off.

#include <vector>

#include "engine/core/Component.h"

class Armor;
class ItemDatabase;

class ArmorManager : public engine::Component {
 public:
  std::vector<engine::Ref<Armor>> armorSets;
  engine::Ref<Armor> currentArmor;
  bool armorSelected = false;

  // The worn set's item goes back to the inventory before the new set is put on. With the
  // list full it could not: then nothing changes, "Inventory full" shows and this returns
  // false. An id outside the table changes nothing either.
  bool SelectArmor(int armorId);
  // Loading: the saved set takes the place of the scene's own, whose item was never the
  // player's and so goes nowhere (nor is refused by a full list). False for an id with no set.
  bool RestoreArmor(int armorId);
  // Takes the worn set off, refused in the same way while the list is full.
  void DeselectCurrent();
  // The armorId of the worn set's item, 0 for the empty choice: what the save keeps.
  int currentArmorId() const;

  // Throws engine::LoadError naming the item file and field when an armor item of the
  // database has no place in the table, or a table entry carries an item of another place.
  void CheckItems(const ItemDatabase& database) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  void Swap(int armorId, bool returnWornItem);
};
