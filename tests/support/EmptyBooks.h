#pragma once
// Empties the inventory's books in place, as they are at its creation (every ammunition kind
// at no rounds), so that one scene serves many loads.

#include "game/items/Inventory.h"

namespace support {

inline void EmptyBooks(Inventory& inventory) {
  inventory.items.clear();
  inventory.itemsCount.clear();
  inventory.ammo = {};
  inventory.ammoItems = {};
  inventory.specialsCount = {};
  inventory.specialsItems = {};
  inventory.Awake();
}

}  // namespace support
