#include "game/items/StartingKit.h"

#include "engine/data/Reflection.h"
#include "game/items/Inventory.h"
#include "game/items/Item.h"
#include "game/items/SaveManager.h"

LR_COMPONENT(StartingKit) {
  type.Field("items", &StartingKit::items);
  type.Field("counts", &StartingKit::counts);
}

void StartingKit::Start() {
  if (!Inventory::instance) return;
  // Once given, the kit is part of what the player saved, or spent since.
  if (SaveManager::instance && !SaveManager::instance->firstRun()) return;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i]) Inventory::instance->Add(*items[i], i < counts.size() ? counts[i] : -1);
}
