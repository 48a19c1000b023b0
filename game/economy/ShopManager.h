#pragma once
// A shop counter: its trigger volume opens the shared shop screen on it while the player
// stands inside, and it sells its deals for the player's money. The shop never runs out.

#include <vector>

#include "engine/core/Component.h"

class Deal;
class Item;
class ShopUI;

class ShopManager : public engine::Component {
 public:
  std::vector<Deal*> deals;  // the stock in display order; an empty element hides its slot
  engine::Ref<ShopUI> shopUI;
  Item* currentSell = nullptr;  // the player's item last lifted; nothing reads it yet
  Deal* currentDeal = nullptr;

  void SelectDeal(Deal* deal);
  // Buys the current deal when the player can pay for it and the inventory has room.
  void Buy();

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
