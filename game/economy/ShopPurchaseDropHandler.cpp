/*
 * Turns a drop into a purchase. Lifting the icon has already selected its deal at the shown
 * counter, so the drop only checks that it is a lifted stock icon and calls Buy.
 */
#include "game/economy/ShopPurchaseDropHandler.h"

#include "engine/data/Reflection.h"
#include "game/economy/ShopDragHandler.h"
#include "game/economy/ShopManager.h"
#include "game/economy/ShopSlot.h"
#include "game/economy/ShopUI.h"

LR_COMPONENT(ShopPurchaseDropHandler) {}

void ShopPurchaseDropHandler::OnDrop(engine::PointerEventData& eventData) {
  auto* icon = dynamic_cast<ShopDragHandler*>(engine::DragIcon::Dragged(eventData));
  if (!icon || !icon->isLifted() || !icon->slot || !icon->slot->isPurchasable) return;
  if (ShopManager* shop = ShopUI::ShownShop()) shop->Buy();
}
