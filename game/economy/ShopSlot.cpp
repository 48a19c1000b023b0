/*
 * Keeps what a shop slot stands for, so that a drag or a tap can be traced back to its item or
 * deal. AddItem sets only the item and its icon; the deal is assigned from outside.
 */
#include "game/economy/ShopSlot.h"

#include "engine/data/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/ShopManager.h"
#include "game/items/Inventory.h"
#include "game/items/Item.h"

LR_COMPONENT(ShopSlot) {
  type.Field("icon", &ShopSlot::icon);
  type.Field("count", &ShopSlot::count);
  type.Field("price", &ShopSlot::price);
  type.Field("isPurchasable", &ShopSlot::isPurchasable);
  type.Method("SelectDeal", &ShopSlot::SelectDeal);
}

void ShopSlot::AddItem(Item* newItem) {
  item = newItem;
  if (!icon || !item) return;
  icon->sprite = item->icon;
  icon->gameObject().SetActive(true);
}

void ShopSlot::ClearSlot() {
  item = nullptr;
  // Both pointers go before the icon check, so even a slot without an icon stops offering its old
  // deal.
  deal = nullptr;
  if (!icon) return;
  icon->sprite.clear();
  icon->gameObject().SetActive(false);
}

void ShopSlot::SelectDeal() {
  Inventory* inventory = Inventory::instance;
  if (isPurchasable && deal && inventory && inventory->shopManager)
    inventory->shopManager->SelectDeal(deal);
}
