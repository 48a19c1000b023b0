// The shops of the shipped world: two counters sharing the screen, stock a new player can
// afford, and nothing to gain by buying a deal and selling it straight back.

#include <gtest/gtest.h>

#include <algorithm>

#include "../player/ShippedWorld.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/ui/ModalScreen.h"
#include "game/core/Pause.h"
#include "game/economy/Deal.h"
#include "game/economy/ShopManager.h"
#include "game/economy/ShopSlot.h"
#include "game/economy/ShopUI.h"
#include "game/items/Inventory.h"
#include "game/items/Item.h"
#include "game/ui/PauseMenuUI.h"

namespace {

class ShippedShopsTest : public ShippedWorld {
 protected:
  void TearDown() override { Pause::Off(); }
  ShopManager& Shop(const char* name) {
    return *engine.scene().Find(name)->GetComponent<ShopManager>();
  }
  // The player steps into the middle of a counter's trigger volume.
  void WalkInto(ShopManager& shop) {
    engine::Transform& counter = shop.transform();
    GameManager::instance->player->transform().SetPosition(
        counter.TransformPoint({0, 0.03f, 1.55f}));
    engine::Physics::SyncTransforms();
    Seconds(0.1);
  }
  bool Shown(const char* path) { return engine.scene().Find(path)->activeInHierarchy(); }
};

TEST_F(ShippedShopsTest, EachCounterOpensTheOneScreenOnItsOwnStock) {
  ShopUI* screen = GameManager::instance->shopUI.Get();
  ASSERT_NE(screen, nullptr);
  for (const char* name : {"Shop North", "Shop South"}) {
    ShopManager& shop = Shop(name);
    EXPECT_EQ(shop.shopUI, screen) << name;
    WalkInto(shop);
    EXPECT_EQ(screen->shopManager, &shop) << name;
    EXPECT_TRUE(screen->ui->isOpen()) << name;
    EXPECT_TRUE(Pause::paused);
    EXPECT_FALSE(Shown("Pause Menu/Pause Button")) << "the screen covers the playing screen";
    ASSERT_FALSE(shop.deals.empty());
    EXPECT_EQ(screen->stockSlots.at(0)->deal, shop.deals[0]);

    // Back closes the shop, not opening the pause menu over the game.
    input.SetKey(engine::KeyCode::Escape, true);
    Seconds(1 / 60.0);
    input.SetKey(engine::KeyCode::Escape, false);
    Seconds(0.5);
    EXPECT_FALSE(screen->ui->isOpen());
    EXPECT_FALSE(engine.scene().FindObjectOfType<PauseMenuUI>()->isOpen());
    EXPECT_FALSE(Pause::paused);
    EXPECT_TRUE(Shown("Pause Menu/Pause Button"));
  }
}

TEST_F(ShippedShopsTest, TheStockIsWithinReachAndNotWorthSellingBack) {
  const int startingMoney = GameManager::instance->player->money;
  int cheapest = 1 << 30;
  for (const char* name : {"Shop North", "Shop South"})
    for (Deal* deal : Shop(name).deals) {
      ASSERT_NE(deal, nullptr) << name;
      cheapest = std::min(cheapest, deal->price);
      EXPECT_GT(deal->price, 0) << deal->assetPath;
      // Ammunition and specials are not bought back; the rest sells by the unit.
      const Item& item = *deal->item;
      const bool sellable = item.price != -1 && item.itemType() != Item::ItemType::AMMO &&
                            item.itemType() != Item::ItemType::SPECIAL;
      const int units = item.isCountable() ? deal->count : 1;
      if (sellable) {
        EXPECT_LT(item.price * units, deal->price) << deal->assetPath;
      }
    }
  EXPECT_LE(cheapest, startingMoney) << "a new player can try the shop at once";
}

}  // namespace
