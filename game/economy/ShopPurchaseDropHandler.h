#pragma once
// The purchase target: a stock icon dropped on it buys that deal.

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

class ShopPurchaseDropHandler : public engine::Component, public engine::IDropHandler {
 public:
  void OnDrop(engine::PointerEventData& eventData) override;
};
