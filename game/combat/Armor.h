#pragma once
// One armor set: the pieces it shows on the character while worn, its icon for the armor
// slot and its inventory item. Its armor figure is authored but nothing reads it: the
// player's armor comes from the armor upgrades alone.

#include <string>
#include <vector>

#include "engine/core/Component.h"

class Item;

class Armor : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> prefabs;  // the pieces, hidden while not worn
  std::string image;                                     // icon; empty on the empty choice
  Item* item = nullptr;                                  // the ItemArmor; none on the empty choice
  int armor = 0;

  void Select();
  // The set's item goes back into the inventory unless `returnItem` is clear.
  void Deselect(bool returnItem = true);

 private:
  void ShowPieces(bool shown);
};
