#pragma once
// The inventory as the store keeps it: one record "name|count/" per list entry in list order,
// then one per ammunition kind under its base item and one per special id, each run in the
// order the kinds and ids first came. The empty inventory is the empty text. Names are the
// only link to the items, so an item renamed or removed drops out of old saves.

#include <string>
#include <string_view>
#include <vector>

class Inventory;
class ItemDatabase;

class InventoryText {
 public:
  static std::string Write(const Inventory& inventory);

  // Gives the inventory every record of `text`, with its count exactly as saved. Ammunition
  // and special counts come back even after list records that fill the list, and loading
  // shows no toast. Returns a line for each record skipped: an empty one, a name with no
  // item, no count or one that is no whole number, a list entry of fewer than one unit, or
  // one more entry than the list holds.
  static std::vector<std::string> Read(std::string_view text, const ItemDatabase& database,
                                       Inventory& inventory);
};
