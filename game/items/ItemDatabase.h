#pragma once
// Every item a saved inventory may name, so that loading can turn a name back into its item.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/data/Reflection.h"

class Item;

class ItemDatabase : public engine::Asset {
 public:
  std::vector<Item*> items;
  std::unordered_map<std::string, Item*> getId;  // built by InitializeDatabase

  void InitializeDatabase();
  // The item called `name`, or nullptr.
  Item* Find(const std::string& name) const;

  void OnLoaded(engine::LoadContext& ctx) override;
};
