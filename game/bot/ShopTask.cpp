/*
 * Each call of Act queues at most one drag: sales first, since they can bring money and room, then
 * purchases by urgency. BotNeeds decides what is spare or wanted, both here and in HasWork, which
 * judges a visit without any screen. The slots are searched afresh every time, so a pick follows
 * what the last drag changed. Only the tries by name and the last money seen carry over between
 * calls.
 */
#include "game/bot/ShopTask.h"

#include <limits>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalScreen.h"
#include "game/bot/BotNeeds.h"
#include "game/core/GameManager.h"
#include "game/economy/Deal.h"
#include "game/economy/ShopManager.h"
#include "game/economy/ShopSlot.h"
#include "game/economy/ShopUI.h"
#include "game/items/Inventory.h"
#include "game/items/Item.h"
#include "game/player/Player.h"

namespace {

engine::RectTransform* IconOf(ShopSlot& slot) {
  if (!slot.icon || !slot.gameObject().activeInHierarchy()) return nullptr;
  return ScreenTaps::Shown(slot.icon->gameObject());
}

}  // namespace

bool ShopTask::HasWork(const ShopManager& shop) {
  Player* player = BotNeeds::ThePlayer();
  Inventory* inventory = Inventory::instance;
  if (!player || !inventory) return false;
  for (const Item* item : inventory->items)
    if (item && BotNeeds::Spare(*item)) return true;
  // A full inventory still allows sales, so this comes after the search for spare items; from here
  // on only purchases are left, and those need room.
  if (inventory->IsFull()) return false;
  for (const Deal* deal : shop.deals)
    if (deal && deal->item && deal->price <= player->money &&
        BotNeeds::Wants(*deal->item, deal->count))
      return true;
  return false;
}

engine::ModalScreen* ShopTask::Modal() const {
  ShopUI* screen = ShopUI::Main();
  return screen ? screen->ui.Get() : nullptr;
}

bool ShopTask::Open(std::vector<engine::InputEvent>& input) {
  Player* player = BotNeeds::ThePlayer();
  if (!player) return false;
  if (!shop_) {
    float nearest = std::numeric_limits<float>::max();
    for (ShopManager* shop : engine().scene().FindObjectsOfType<ShopManager>()) {
      const float d = glm::distance(shop->transform().position(), player->transform().position());
      if (d < nearest) nearest = d, shop_ = shop;
    }
  }
  if (!shop_) return false;
  input.push_back(WalkInto(shop_->gameObject()));
  return true;
}

void ShopTask::TakeStock() {
  Player* player = BotNeeds::ThePlayer();
  if (!player) return;
  // The first call only sets the baseline, as lastMoney_ starts at -1. With 50 before a sale and
  // 80 now, sold_ goes up by one; a drag that moved no money counts for nothing.
  if (lastMoney_ >= 0 && player->money != lastMoney_) ++(lastWasSale_ ? sold_ : bought_);
  lastMoney_ = player->money;
}

ShopSlot* ShopTask::NextSale() {
  ShopUI* screen = ShopUI::Main();
  Inventory* inventory = Inventory::instance;
  if (!screen || !inventory) return nullptr;
  for (ShopSlot* slot : screen->inventorySlots) {
    Item* item = slot ? slot->item : nullptr;
    if (!item || inventory->IndexOf(*item) < 0 || !BotNeeds::Spare(*item)) continue;
    // Slots with items of one name share a count. The icon is tested here because Act dereferences
    // IconOf for the slot it gets.
    if (tries_[item->name] < kTries && IconOf(*slot)) return slot;
  }
  return nullptr;
}

ShopSlot* ShopTask::NextPurchase() {
  ShopUI* screen = ShopUI::Main();
  Player* player = BotNeeds::ThePlayer();
  Inventory* inventory = Inventory::instance;
  if (!screen || !player || !inventory || inventory->IsFull()) return nullptr;
  // The most urgent deal it can pay for; the first in the stock among equals.
  ShopSlot* wanted = nullptr;
  // Only an urgency above 0 gets picked: of 0, 2, 2 and 1 the second slot wins.
  int urgency = 0;
  for (ShopSlot* slot : screen->stockSlots) {
    const Deal* deal = slot ? slot->deal : nullptr;
    if (!deal || !deal->item || deal->price > player->money) continue;
    if (tries_[deal->assetPath] >= kTries || !IconOf(*slot)) continue;
    const int u = BotNeeds::Urgency(*deal->item, deal->count);
    if (u > urgency) urgency = u, wanted = slot;
  }
  return wanted;
}

bool ShopTask::Act() {
  TakeStock();
  engine::GameObject* root = Screen();
  if (!root) return false;
  engine::RectTransform* sellTarget = ScreenTaps::FindByName(*root, "Sell Target");
  engine::RectTransform* buyTarget = ScreenTaps::FindByName(*root, "Buy Target");
  // Each pick spends one of its tries, so a deal that cannot be reached runs out of them.
  while (ShopSlot* slot = NextSale()) {
    ++tries_[slot->item->name];
    lastWasSale_ = true;
    // If the drag cannot be made the loop goes on: a lone slot is picked four times within this
    // one call, then NextSale passes it over.
    if (sellTarget && Carry(*IconOf(*slot), *sellTarget)) return true;
  }
  while (ShopSlot* slot = NextPurchase()) {
    ++tries_[slot->deal->assetPath];
    lastWasSale_ = false;
    if (buyTarget && Carry(*IconOf(*slot), *buyTarget)) return true;
  }
  return false;
}
