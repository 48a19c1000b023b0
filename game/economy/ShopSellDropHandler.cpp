/*
 * Pays the player for a whole inventory entry, removes it, and redraws the shop screen and the
 * inventory. What is sold comes from the dragged icon's slot, not from the counter's currentSell,
 * and all conditions are checked before money or items change.
 */
#include "game/economy/ShopSellDropHandler.h"

#include "engine/data/Reflection.h"
#include "engine/platform/Vibration.h"
#include "game/core/GameManager.h"
#include "game/economy/ShopDragHandler.h"
#include "game/economy/ShopSlot.h"
#include "game/economy/ShopUI.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryUI.h"
#include "game/items/Item.h"
#include "game/player/Player.h"

LR_COMPONENT(ShopSellDropHandler) {}

void ShopSellDropHandler::OnDrop(engine::PointerEventData& eventData) {
  auto* icon = dynamic_cast<ShopDragHandler*>(engine::DragIcon::Dragged(eventData));
  // Stock icons are turned away here, so a deal dropped on the sell target does nothing.
  if (!icon || !icon->isLifted() || !icon->slot || icon->slot->isPurchasable) return;
  Item* item = icon->slot->item;
  Inventory* inventory = Inventory::instance;
  Player* player = GameManager::instance ? GameManager::instance->player.Get() : nullptr;
  if (!item || !inventory || !player) return;
  const int index = inventory->IndexOf(*item);
  if (index < 0 || inventory->itemsCount[index] <= 0 || item->price == -1) return;

  // Paid while the entry still has its full count: 4 units at 15 bring 60.
  player->money += inventory->itemsCount[index] * item->price;
  // The whole entry goes at once.
  inventory->itemsCount[index] = 1;
  // With the count cut to 1, a single unit is left for this call to take.
  inventory->Remove(*item);
  // What the icon showed is gone: it is back in its slot at once, not flying in as the next.
  icon->SnapHome();

  engine::Vibration::Main().Vibrate(18);
  if (ShopUI* screen = ShopUI::Main()) {
    screen->UpdateInventoryUI();
    screen->UpdateStockUI();
  }
  if (inventory->inventoryUI) {
    inventory->inventoryUI->UpdateUI();
    inventory->inventoryUI->UpdateHealButton();
  }
}
