/*
 * Fills and empties a slot by switching whole game objects on and off, so an unused slot shows
 * neither a blank icon nor an empty label.
 */
#include "game/economy/CraftingItemSlot.h"

#include <string>

#include "engine/data/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/items/Item.h"

LR_COMPONENT(CraftingItemSlot) {
  type.Field("icon", &CraftingItemSlot::icon);
  type.Field("count", &CraftingItemSlot::count);
}

// A null item is stored but leaves the icon as it was; hiding it takes ClearSlot.
void CraftingItemSlot::AddItem(Item* newItem) {
  item = newItem;
  if (!icon || !item) return;
  icon->sprite = item->icon;
  icon->gameObject().SetActive(true);
}

void CraftingItemSlot::ClearSlot() {
  item = nullptr;
  if (icon) {
    icon->sprite.clear();
    icon->gameObject().SetActive(false);
  }
  ShowCount("");
}

void CraftingItemSlot::ShowCount(const std::string& text) {
  if (!count) return;
  count->text = text;
  count->gameObject().SetActive(!text.empty());
}
