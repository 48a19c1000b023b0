#pragma once
// What the equipment tables (weapons, specials, armor sets) share: the switch from the entry
// in use to another, and the load-time check that every item of a kind names a place in its
// table and table entry i carries the item whose id is i, entry 0 the empty choice with no
// item; a fault there throws engine::LoadError naming the item file.

#include <string>
#include <vector>

#include "engine/data/Reflection.h"
#include "engine/platform/Toasts.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryUI.h"
#include "game/items/Item.h"
#include "game/items/ItemDatabase.h"

namespace equipment {

[[noreturn]] inline void Fault(const Item& item, const std::string& field,
                               const std::string& what) {
  throw engine::LoadError(item.assetPath + ": at /" + field + ": " + what);
}

// A full list would refuse the item of the entry in use, and it would be kept nowhere: then
// "Inventory full" shows and this is false.
template <class Entry>
bool ItemCanGoBack(const Entry* current) {
  if (!current || !current->item || !Inventory::instance || !Inventory::instance->IsFull())
    return true;
  engine::Toasts::Main().Show("Inventory full");
  return false;
}

inline void RefreshScreen() {
  if (Inventory::instance && Inventory::instance->inventoryUI)
    Inventory::instance->inventoryUI->UpdateUI();
}

// Whether the id has an entry in the table (0, the empty choice, included).
template <class Entry>
bool IsId(const std::vector<engine::Ref<Entry>>& table, int id) {
  return id >= 0 && id < static_cast<int>(table.size()) && table[id];
}

// `takeOff` takes the entry in use off (its item going back or not, as the caller decides),
// then entry `id`, a valid one, goes on and its Select records it as current. The empty choice
// leaves `selected` as it was: only taking the entry off clears it.
template <class Entry, class TakeOff>
void Swap(const std::vector<engine::Ref<Entry>>& table, Entry* current, bool& selected, int id,
          TakeOff&& takeOff) {
  if (current) takeOff(*current);
  table[id]->Select();
  if (id != 0) selected = true;
  RefreshScreen();
}

// Takes the entry in use off and puts the empty choice on, clearing `selected`.
template <class Entry, class TakeOff>
void TakeOffCurrent(const std::vector<engine::Ref<Entry>>& table, Entry* current, bool& selected,
                    TakeOff&& takeOff) {
  if (current) takeOff(*current);
  if (!table.empty() && table[0]) table[0]->Select();
  selected = false;
  RefreshScreen();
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

}  // namespace equipment
