#include "game/economy/Deal.h"

#include <string>

#include "game/items/Item.h"

LR_ASSET(Deal) {
  type.Field("item", &Deal::item);
  type.Field("price", &Deal::price);
  type.Field("count", &Deal::count);
}

// A deal without an item sells nothing, and one below zero would pay the buyer.
void Deal::OnLoaded(engine::LoadContext& ctx) {
  if (!item) {
    ctx.SetPointer("/item");
    ctx.Fail("a deal names the item it sells");
  }
  if (price < 0) {
    ctx.SetPointer("/price");
    ctx.Fail("a price of 0 or more, found " + std::to_string(price));
  }
  if (count < 1) {
    ctx.SetPointer("/count");
    ctx.Fail("a count of 1 or more, found " + std::to_string(count));
  }
  ctx.SetPointer("");
}
