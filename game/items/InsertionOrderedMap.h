#pragma once
// A map that enumerates its keys in the order they were first added, as the save and the
// screens list the inventory's ammunition and specials. The standard library has none, and
// these maps hold a handful of keys, so a vector searched in line serves.

#include <utility>
#include <vector>

template <class K, class V>
class InsertionOrderedMap {
 public:
  using Entry = std::pair<K, V>;

  bool contains(const K& key) const { return Find(key) != nullptr; }
  // The value under `key`, added with V{} at the end when the key is new.
  V& operator[](const K& key) {
    if (V* value = Find(key)) return *value;
    return entries_.emplace_back(key, V{}).second;
  }
  V at(const K& key) const {
    const V* value = Find(key);
    return value ? *value : V{};
  }
  size_t size() const { return entries_.size(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  V* Find(const K& key) {
    for (Entry& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  const V* Find(const K& key) const { return const_cast<InsertionOrderedMap*>(this)->Find(key); }

 private:
  std::vector<Entry> entries_;
};
