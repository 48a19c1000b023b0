#include "game/items/ItemDatabase.h"

#include "game/items/Item.h"

LR_ASSET(ItemDatabase) {
  type.Field("items", &ItemDatabase::items);
}

void ItemDatabase::InitializeDatabase() {
  getId.clear();
  for (Item* item : items)
    if (item) getId.emplace(item->name, item);
}

Item* ItemDatabase::Find(const std::string& name) const {
  auto it = getId.find(name);
  return it == getId.end() ? nullptr : it->second;
}

// A name is the item's identity in the saved inventory: two items of one name would load as
// one of them.
void ItemDatabase::OnLoaded(engine::LoadContext& ctx) {
  for (size_t i = 0; i < items.size(); ++i) {
    ctx.SetPointer("/items/" + std::to_string(i));
    if (!items[i]) ctx.Fail("expected an item's path, found null");
    for (size_t k = 0; k < i; ++k)
      if (items[k] && items[k]->name == items[i]->name)
        ctx.Fail("item name '" + items[i]->name + "' (" + items[i]->assetPath +
                 ") is already the name of /items/" + std::to_string(k) + " (" +
                 items[k]->assetPath + ")");
  }
  ctx.SetPointer("");
  InitializeDatabase();
}
