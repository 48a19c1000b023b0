/*
 * Runs one counter: entering its volume registers it with the inventory and opens the screen, and
 * a tap or a lifted stock icon sets currentDeal through SelectDeal. Buy then trades that deal,
 * making every check before money or goods move, and redraws both the shop screen and the
 * inventory. The deal stays selected afterwards, so the same one can be bought again.
 */
#include "game/economy/ShopManager.h"

#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Toasts.h"
#include "engine/platform/Vibration.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalEventManager.h"
#include "game/economy/Deal.h"
#include "game/economy/ShopUI.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryUI.h"
#include "game/items/Item.h"
#include "game/player/Player.h"

LR_COMPONENT(ShopManager) {
  type.Field("deals", &ShopManager::deals);
  type.Field("shopUI", &ShopManager::shopUI);
  type.Method("Buy", &ShopManager::Buy);
}

void ShopManager::SelectDeal(Deal* deal) {
  currentDeal = deal;
  if (shopUI) shopUI->UpdatePurchaseUI();
}

void ShopManager::Buy() {
  Player* player = GameManager::instance ? GameManager::instance->player.Get() : nullptr;
  Inventory* inventory = Inventory::instance;
  if (!currentDeal || !currentDeal->item || !player || !inventory) return;
  // The exact price is enough: with 50 in hand a deal at 50 goes through and leaves 0.
  if (player->money < currentDeal->price) return;
  // Refused before anything is paid or counted.
  if (inventory->IsFull()) {
    engine::Toasts::Main().Show("Inventory full");
    return;
  }

  Item& item = *currentDeal->item;
  // Sent before the payment, so listeners that look at the player's money during the event still
  // see the old balance.
  GlobalEventManager::SendItemBuy(&item);
  player->money -= currentDeal->price;
  using ItemType = Item::ItemType;
  if (!item.isCountable()) {
    // An item that is not countable is added once with -1 in place of a count; the deal's count is
    // not used for it.
    inventory->Add(item, -1);
  } else if (item.itemType() == ItemType::AMMO || item.itemType() == ItemType::SPECIAL) {
    // Ammunition and specials have no list entry to top up afterwards, so the full count goes in
    // with this one call.
    inventory->Add(item, currentDeal->count);
  } else if (inventory->Add(item, currentDeal->count)) {
    // A list item gains one unit per Add: the rest of the deal's units join its entry.
    const int index = inventory->IndexOf(item);
    // For a deal of 5 units, Add has brought 1 and the other 4 are added here; a deal of 1 needs
    // nothing more.
    if (index >= 0 && currentDeal->count > 1)
      inventory->itemsCount[index] += currentDeal->count - 1;
  }

  engine::Vibration::Main().Vibrate(18);
  if (shopUI) {
    shopUI->UpdateInventoryUI();
    shopUI->UpdateStockUI();
    shopUI->UpdatePurchaseUI();
  }
  if (inventory->inventoryUI) {
    inventory->inventoryUI->UpdateUI();
    inventory->inventoryUI->UpdateHealButton();
  }
}

void ShopManager::OnTriggerEnter(engine::Collider& other) {
  // Set before the screen opens, because a tap on a stock slot finds its counter through the
  // inventory.
  if (Inventory::instance) Inventory::instance->shopManager = this;
  // A deal selected on an earlier visit does not carry over into this one.
  currentDeal = nullptr;
  if (!other.gameObject().CompareTag("Player") || !shopUI) return;
  shopUI->ActivateUI();
  shopUI->UpdateInventoryUI();
  shopUI->UpdateStockUI();
  shopUI->UpdatePurchaseUI();
}

// Leaving another counter than the one shown (stepping from one volume into the next) leaves
// the screen open on the new one.
void ShopManager::OnTriggerExit(engine::Collider& other) {
  if (other.gameObject().CompareTag("Player") && shopUI && shopUI->shopManager == this)
    shopUI->DiactivateUI();
}
