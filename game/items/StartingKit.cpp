#include "game/items/StartingKit.h"

#include "engine/data/Reflection.h"
#include "game/items/Inventory.h"
#include "game/items/Item.h"

LR_COMPONENT(StartingKit) {
  type.Field("items", &StartingKit::items);
  type.Field("counts", &StartingKit::counts);
}

void StartingKit::Start() {
  if (!Inventory::instance) return;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i]) Inventory::instance->Add(*items[i], i < counts.size() ? counts[i] : -1);
}
