#pragma once
// The check shared by the equipment tables (weapons, specials, armor sets): every item of a
// kind names a place in its table, and table entry i carries the item whose id is i, entry 0
// the empty choice with no item. A fault throws engine::LoadError naming the item file.

#include <string>
#include <vector>

#include "engine/data/Reflection.h"
#include "game/items/Item.h"
#include "game/items/ItemDatabase.h"

namespace itemtable {

[[noreturn]] inline void Fault(const Item& item, const std::string& field,
                               const std::string& what) {
  throw engine::LoadError(item.assetPath + ": at /" + field + ": " + what);
}

// Every database item of the kind names an id from 1 to the table's last entry.
template <class Entry, class ItemKind>
void CheckIds(const ItemDatabase& database, const std::vector<engine::Ref<Entry>>& table,
              const char* tableName, const char* field, int ItemKind::*id) {
  for (Item* item : database.items) {
    auto* kind = dynamic_cast<ItemKind*>(item);
    if (!kind) continue;
    if (kind->*id < 1 || kind->*id >= static_cast<int>(table.size()))
      Fault(*item, field,
            std::to_string(kind->*id) + " is no place in the " + tableName + " table (1 to " +
                std::to_string(static_cast<int>(table.size()) - 1) + ")");
  }
}

// Entry 0 is the empty choice; entry i holds the item whose id is i.
template <class Entry, class ItemKind>
void CheckEntries(const std::vector<engine::Ref<Entry>>& table, const char* tableName,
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

}  // namespace itemtable
