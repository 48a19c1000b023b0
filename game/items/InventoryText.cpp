/*
 * Turns the inventory into text for the store and back again. Write walks the list, the ammunition
 * and the specials; Read cuts the text at each slash and passes every piece to Give, which finds
 * the item by name, checks the count and puts it into the inventory. A record that fails changes
 * nothing and becomes a line in Read's result, so the records after it still load.
 */
#include "game/items/InventoryText.h"

#include <charconv>

#include "game/items/Inventory.h"
#include "game/items/Item.h"
#include "game/items/ItemDatabase.h"

namespace {

void Append(std::string& text, const Item* item, int count) {
  if (!item) return;
  text += item->name;
  text += '|';
  text += std::to_string(count);
  text += '/';
}

// What is wrong with one record, or "" once its item is given.
std::string Give(std::string_view record, const ItemDatabase& database, Inventory& inventory) {
  if (record.empty()) return "an empty record";
  const size_t bar = record.find('|');
  // Without a bar, find gives npos and the whole record is taken as the name, so an unknown name
  // is reported before a missing count.
  Item* item = database.Find(std::string(record.substr(0, bar)));
  if (!item) return "no item of that name";
  if (bar == std::string_view::npos) return "no count";

  const std::string_view field = record.substr(bar + 1);
  int count = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), count);
  // from_chars stops at the first character that does not fit a number, so "12x" leaves end short
  // of the field and is refused. It skips no leading space or plus sign either.
  if (field.empty() || error != std::errc() || end != field.data() + field.size())
    return "the count is no whole number from -2147483648 to 2147483647";

  const Item::ItemType kind = item->itemType();
  // These are counted outside the list, so a count of 0 is accepted and a full list does not
  // matter.
  if (kind == Item::ItemType::AMMO || kind == Item::ItemType::SPECIAL) {
    inventory.SetCount(*item, count);
    return "";
  }
  if (count < 1) return "a list entry holds one unit or more";
  const int index = inventory.IndexOf(*item);
  if (item->isCountable() && index >= 0) {
    // A repeated name overwrites: "Bandage|2/Bandage|5/" ends with 5, not 7.
    inventory.itemsCount[index] = count;
    return "";
  }
  if (inventory.IsFull())
    return "the list already holds its " + std::to_string(inventory.space) + " entries";
  inventory.Add(*item, -1);
  // Relies on Add having appended the entry, so that back() is its count.
  inventory.itemsCount.back() = count;
  return "";
}

// Enough of a record to recognise it in a log line.
std::string Quoted(std::string_view record) {
  constexpr size_t kShown = 60;
  if (record.size() <= kShown) return "'" + std::string(record) + "'";
  return "'" + std::string(record.substr(0, kShown)) + "...'";
}

}  // namespace

std::string InventoryText::Write(const Inventory& inventory) {
  std::string text;
  for (size_t i = 0; i < inventory.items.size(); ++i)
    Append(text, inventory.items[i], inventory.itemsCount[i]);
  for (const auto& [kind, item] : inventory.ammoItems) Append(text, item, inventory.ammo.at(kind));
  for (const auto& [id, item] : inventory.specialsItems)
    Append(text, item, inventory.specialsCount.at(id));
  return text;
}

std::vector<std::string> InventoryText::Read(std::string_view text, const ItemDatabase& database,
                                             Inventory& inventory) {
  std::vector<std::string> skipped;
  // Every record ends with "/": nothing after the last one is a record of its own.
  int number = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t slash = text.find('/', start);
    const std::string_view record = text.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    start = slash == std::string_view::npos ? text.size() : slash + 1;
    ++number;
    if (std::string fault = Give(record, database, inventory); !fault.empty())
      skipped.push_back("record " + std::to_string(number) + " " + Quoted(record) + ": " + fault);
  }
  return skipped;
}
