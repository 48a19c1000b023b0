#pragma once
// One slot of the shop screen's lists: a stock slot shows a deal, a slot of the player's list
// one of their belongings. Its icon is what the player drags (ShopDragHandler).

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class Deal;
class Item;

class ShopSlot : public engine::Component {
 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> count;
  engine::Ref<engine::Text> price;
  bool isPurchasable = false;  // a stock slot
  Deal* deal = nullptr;
  Item* item = nullptr;

  void AddItem(Item* newItem);
  void ClearSlot();
  // A tap on a stock slot: its deal becomes the one the shop is buying.
  void SelectDeal();
};
