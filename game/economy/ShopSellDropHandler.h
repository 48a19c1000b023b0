#pragma once
// The sell target: one of the player's icons dropped on it sells the whole entry at the
// item's price per unit. Ammunition, specials and items priced -1 are not bought back.

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

class ShopSellDropHandler : public engine::Component, public engine::IDropHandler {
 public:
  void OnDrop(engine::PointerEventData& eventData) override;
};
