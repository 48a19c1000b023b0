// The shop: counters open the shared screen, deals are bought for money and belongings sold
// back, by dragging icons onto the two targets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShopWorld.h"
#include "engine/ui/Text.h"
#include "game/items/ItemAmmo.h"
#include "game/items/ItemSpecial.h"

namespace armedtest {
namespace {

using Kind = Weapon::WeaponType;

// Takes the player between two counters that share one screen and follows goods and money through
// it. Entering a counter makes it the current shop of both the inventory and the screen, fills the
// slots and pauses the game, so tests set stock, money and belongings first. A purchase goes
// through SelectDeal and Buy, or through a drag onto the purchase target; a sale is a drag onto
// the sell target. Tests that drag let the screen grow in first, as the icons' places are measured
// on it.
class ShopTest : public ShopWorld {};

TEST_F(ShopTest, WalkingInOpensTheScreenOnThatShopAndPausesWalkingOutResumes) {
  auto& rounds = Asset<ItemAmmo>("items/rifle_rounds.json");
  // The null in the middle keeps its index, so the medkit stays in slot 2 and slot 1 is hidden.
  a->deals = {MakeDeal(rounds, 50, 30), nullptr, MakeDeal(Asset("items/medkit.json"), 25)};
  // A choice left over from before, which entering has to clear; otherwise Buy could act on a deal
  // the player has not picked this time.
  a->currentDeal = a->deals[0];
  player->money = 120;
  EnterA();
  EXPECT_EQ(inventory->shopManager, a);
  EXPECT_EQ(screen->shopManager, a);
  EXPECT_EQ(a->currentDeal, nullptr) << "entering starts with no deal";
  EXPECT_TRUE(screen->ui->isOpen());
  EXPECT_TRUE(Pause::paused);
  EXPECT_TRUE(hub->uiOpened);
  EXPECT_EQ(MoneyText(), "120$");
  EXPECT_EQ(Stock(0).item, &rounds);
  EXPECT_FALSE(Stock(1).gameObject().activeSelf()) << "an empty deal hides its slot";
  EXPECT_TRUE(Stock(3).gameObject().activeSelf()) << "slots past the deals stay, empty";
  EXPECT_EQ(Stock(3).item, nullptr);

  // The player walks back out (the close button has resumed the game meanwhile).
  Pause::Off();
  // Leaving the trigger closes the screen and gives back the game at once, while the panel is
  // still shrinking. isOpen turns false here and isShown only when the shrinking is done.
  StepTo(0);
  EXPECT_FALSE(screen->ui->isOpen());
  EXPECT_FALSE(Pause::paused);
  EXPECT_FALSE(hub->uiOpened);
  Run(0.5);
  EXPECT_FALSE(screen->ui->isShown()) << "shrunk away and hidden";
}

TEST_F(ShopTest, TheCounterEnteredLastIsTheOneShown) {
  b->deals = {MakeDeal(Asset("items/bandage.json"), 8)};
  StepTo(-3.5f);  // into B
  EXPECT_EQ(screen->shopManager, b);
  EXPECT_EQ(Stock(0).item, &Asset("items/bandage.json"));
  Pause::Off();
  // Leaving B and entering A fall in the same step. Should B's leaving be handled last, it must
  // not close or clear a screen that already belongs to A.
  EnterA();  // out of B and into A in one step
  EXPECT_EQ(inventory->shopManager, a);
  EXPECT_EQ(screen->shopManager, a);
  EXPECT_TRUE(screen->ui->isOpen()) << "leaving B does not close the screen on A";
  EXPECT_EQ(Stock(0).item, nullptr) << "A sells nothing";
}

TEST_F(ShopTest, CloseAndBackCloseTheScreenAndResume) {
  EnterA();
  Run(0.1);
  // Press and release fall in separate frames, so the button sees both halves of a click.
  input.BeginTouch(0, Centre("Screen/Panel/Close Button"));
  Frame();
  input.EndTouch(0);
  Frame();
  EXPECT_FALSE(screen->ui->isOpen());
  EXPECT_FALSE(Pause::paused);
  EXPECT_FALSE(hub->uiOpened);

  // Opens the screen again without walking in, since the player is still inside the trigger and
  // would not enter it anew.
  screen->ActivateUI();
  input.SetKey(KeyCode::Escape, true);
  Frame();
  input.SetKey(KeyCode::Escape, false);
  EXPECT_FALSE(screen->ui->isOpen());
  EXPECT_FALSE(hub->uiOpened);
}

// What a purchase gives and takes, by the deal and the player's money.
struct Purchase {
  // Also the end of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* what;
  const char* item;
  int price, count, money;
  // A gain of 0 marks a refused purchase, and in those rows moneyAfter equals money.
  int moneyAfter, gained;
  bool full = false;
};

// Runs one purchase per row, each in a fresh world, so no row sees the money or stock of another.
class PurchaseTest : public ShopWorld, public ::testing::WithParamInterface<Purchase> {
 protected:
  // The units of the item the player holds, whatever its book.
  int Held(Item& item) {
    // Units are kept in three books: ammunition by weapon type, specials by id, everything else in
    // the list. The item's type decides the book and is also what makes the casts valid.
    if (item.itemType() == Item::ItemType::AMMO)
      return inventory->ammo.at(static_cast<ItemAmmo&>(item).weaponType);
    if (item.itemType() == Item::ItemType::SPECIAL)
      return inventory->specialsCount.at(static_cast<ItemSpecial&>(item).specialId);
    int units = 0;
    // items and itemsCount run side by side, one index for both, and an item may fill several
    // entries, so their units are summed.
    for (size_t i = 0; i < inventory->items.size(); ++i)
      if (inventory->items[i] == &item) units += inventory->itemsCount[i];
    return units;
  }
};

TEST_P(PurchaseTest, ABuyTakesThePriceAndGivesTheDealOrNothingAtAll) {
  const Purchase& p = GetParam();
  Item& item = Asset(p.item);
  // Filled before the purchase, so the refusal comes from the list and not from the money, which
  // would be enough.
  if (p.full) FillList();
  a->deals = {MakeDeal(item, p.price, p.count)};
  player->money = p.money;
  EnterA();
  const int before = Held(item);
  const uint64_t buzzes = engine.System<Vibration>().vibrations();
  // Needed even with a single deal, because entering left none chosen.
  a->SelectDeal(a->deals[0]);
  a->Buy();
  EXPECT_EQ(player->money, p.moneyAfter);
  EXPECT_EQ(Held(item) - before, p.gained);
  const bool done = p.gained > 0;
  EXPECT_EQ(bought, done ? std::vector<Item*>{&item} : std::vector<Item*>{})
      << "raised once per purchase, never for a refused one";
  EXPECT_EQ(engine.System<Vibration>().vibrations() - buzzes, done ? 1u : 0u);
  if (p.full) {
    ASSERT_NE(Toast(), nullptr);
    EXPECT_EQ(*Toast(), "Inventory full");
  }
}

// The first rows try the edges of the price: 120 - 50 leaves 70, exactly 50 leaves 0, and 49 buys
// nothing, not even part of the 30 rounds. A full list refuses ammunition too, though rounds are
// counted in a book of their own. The sledgehammer's deal says 5, yet a weapon arrives as one
// entry for its 60.
INSTANTIATE_TEST_SUITE_P(
    Deals, PurchaseTest,
    ::testing::Values(Purchase{"AmmunitionBy30", "items/rifle_rounds.json", 50, 30, 120, 70, 30},
                      Purchase{"ExactlyThePrice", "items/rifle_rounds.json", 50, 30, 50, 0, 30},
                      Purchase{"OneShort", "items/rifle_rounds.json", 50, 30, 49, 49, 0},
                      Purchase{"AFullList", "items/rifle_rounds.json", 50, 30, 120, 120, 0, true},
                      Purchase{"SpecialsByTheirCount", "items/grenade.json", 30, 2, 30, 0, 2},
                      Purchase{"AListItemByTheDealsUnits", "items/bandage.json", 20, 3, 20, 0, 3},
                      Purchase{"AWeaponAsOneEntry", "items/sledgehammer.json", 60, 5, 100, 40, 1}),
    [](const auto& row) { return std::string(row.param.what); });

TEST_F(ShopTest, DraggingAStockIconOntoThePurchaseTargetBuysIt) {
  auto& rounds = Asset<ItemAmmo>("items/rifle_rounds.json");
  a->deals = {MakeDeal(rounds, 50, 30)};
  player->money = 120;
  EnterA();
  Run(0.5);  // grown in
  Drag(Centre(*Stock(0).icon), Centre(*screen->purchaseArrow));
  EXPECT_EQ(player->money, 70);
  EXPECT_EQ(inventory->ammo.at(Kind::RIFLE), 30);
  EXPECT_EQ(bought.size(), 1u);
  EXPECT_EQ(Owned(0).item, &rounds) << "the player's list shows it at once";
  EXPECT_EQ(Owned(0).count->text, "x30");
}

// After a purchase of 50 the counter walks down from 120 a unit at a time, on real time.
TEST_F(ShopTest, TheMoneyCounterRollsOneUnitAtATimeWhileTheGameIsPaused) {
  a->deals = {MakeDeal(Asset("items/rifle_rounds.json"), 50, 30)};
  player->money = 120;
  EnterA();
  a->SelectDeal(a->deals[0]);
  a->Buy();
  // The money is already 70 here; the text starts from the old amount and catches up.
  EXPECT_EQ(MoneyText(), "120$");
  int shown = 120;
  for (int frame = 0; frame < 90; ++frame) {  // 1.5 s
    Frame();
    const int now = std::stoi(MoneyText());
    EXPECT_TRUE(now == shown || now == shown - 1) << "one unit per step, at " << frame;
    shown = now;
  }
  // 90 frames are 1.5 s, and 1.5 / 0.075 gives at most 20 steps. Steps land on whole frames, and
  // 0.075 s is 4.5 of them, so waiting 5 frames each time gives 90 / 5 = 18, the lower bound.
  EXPECT_GE(shown, 120 - 20) << "no faster than a unit every 0.075 s";
  EXPECT_LE(shown, 120 - 18);
  // At most 32 units are left, under 3 s at 5 frames each, so a counter that failed to stop would
  // show a number below 70.
  Run(5);
  EXPECT_EQ(MoneyText(), "70$") << "and stops at the money";
}

TEST_F(ShopTest, SellingAnEntryPaysForEveryUnitAndRemovesIt) {
  Item& bolts = Material("Bolts", 10);
  // Four single adds of the same material gather in one entry, shown as x4.
  for (int i = 0; i < 4; ++i) inventory->Add(bolts, 1);
  inventory->Add(Asset("items/cloth.json"), 1);
  player->money = 5;
  EnterA();
  Run(0.5);
  ASSERT_EQ(Owned(0).item, &bolts);
  EXPECT_EQ(Owned(0).count->text, "x4");
  // The slot shows the price of one unit, while the sale pays for the whole entry: 5 + 4 × 10 =
  // 45.
  EXPECT_EQ(Owned(0).price->text, "10$");
  Drag(Centre(*Owned(0).icon), Centre(*screen->sellArrow));
  EXPECT_EQ(player->money, 45);
  EXPECT_EQ(inventory->IndexOf(bolts), -1);
  EXPECT_EQ(Owned(0).item, &Asset("items/cloth.json")) << "the list closes up";
  EXPECT_TRUE(bought.empty());
}

TEST_F(ShopTest, WhatCannotBeSoldStaysAndItsIconFliesBack) {
  Item& photo = Asset("items/old_photograph.json");  // priced -1
  inventory->Add(photo, 1);
  inventory->Add(Asset("items/rifle_rounds.json"), 30);
  inventory->Add(Asset("items/grenade.json"), 2);
  player->money = 5;
  EnterA();
  Run(0.5);
  EXPECT_EQ(Owned(0).price->text, "") << "no price shown";
  EXPECT_EQ(Owned(1).count->text, "x30");
  EXPECT_FALSE(Owned(1).price->gameObject().activeSelf()) << "ammunition shows no price";
  EXPECT_EQ(Owned(2).count->text, "x2");
  // Three reasons not to sell, one per slot: a price of -1, ammunition and a special. Each icon's
  // place is measured just before its own drag, and the wait lets it fly home before the next.
  for (int i = 0; i < 3; ++i) {
    const Vec2 home = Centre(*Owned(i).icon);
    Drag(home, Centre(*screen->sellArrow));
    Run(1.5);
    EXPECT_NEAR(glm::distance(Centre(*Owned(i).icon), home), 0, 0.5f) << "flew back, slot " << i;
  }
  EXPECT_EQ(player->money, 5);
  EXPECT_EQ(inventory->IndexOf(photo), 0);
  EXPECT_EQ(inventory->ammo.at(Kind::RIFLE), 30);
  EXPECT_EQ(inventory->specialsCount.at(1), 2);
}

TEST_F(ShopTest, ADropOnTheWrongTargetDoesNothingButFlyBack) {
  Item& bolts = Material("Bolts", 10);
  inventory->Add(bolts, 1);
  a->deals = {MakeDeal(Asset("items/bandage.json"), 8)};
  player->money = 100;
  EnterA();
  Run(0.5);
  // Both places are read before the first drag, while neither icon has moved.
  const Vec2 stockHome = Centre(*Stock(0).icon);
  const Vec2 ownedHome = Centre(*Owned(0).icon);
  Drag(stockHome, Centre(*screen->sellArrow));
  // Follows the first drag without a pause, so the second icon is picked up while the first may
  // still be on its way back.
  Drag(ownedHome, Centre(*screen->purchaseArrow));
  Run(1.5);
  EXPECT_EQ(player->money, 100);
  EXPECT_TRUE(bought.empty());
  EXPECT_EQ(inventory->items, std::vector<Item*>{&bolts});
  EXPECT_NEAR(glm::distance(Centre(*Stock(0).icon), stockHome), 0, 0.5f);
  EXPECT_NEAR(glm::distance(Centre(*Owned(0).icon), ownedHome), 0, 0.5f);
  for (Image* hint : {screen->purchaseArrow.Get(), screen->sellArrow.Get()}) {
    EXPECT_NEAR(hint->color.a, 20 / 255.0f, 1e-3f) << "the hints go dim";
    EXPECT_NEAR(hint->transform().localScale().x, 1, 1e-4f);
  }
}

TEST_F(ShopTest, DealsThePlayerCannotPayForAreDimmedAndCountsShowFromTwo) {
  a->deals = {MakeDeal(Asset("items/medkit.json"), 25),
              MakeDeal(Asset("items/rifle_rounds.json"), 30, 30)};
  // Lies between the two prices, so the 25 deal stays bright and the 30 deal is dimmed.
  player->money = 28;
  EnterA();
  EXPECT_EQ(Stock(0).icon->color.a, 1);
  EXPECT_FALSE(Stock(0).count->gameObject().activeSelf()) << "a single unit shows no count";
  EXPECT_EQ(Stock(0).price->text, "25$");
  EXPECT_NEAR(Stock(1).icon->color.a, 0.45f, 1e-6f);
  EXPECT_NEAR(Stock(1).price->color.a, 0.45f, 1e-6f);
  EXPECT_EQ(Stock(1).count->text, "x30");
}

// 20 entries, five ammunition kinds and a special: more than the slots made at first.
TEST_F(ShopTest, ThePlayersListGrowsSoThatEveryBelongingHasASlot) {
  FillList();
  const char* rounds[] = {"items/rifle_rounds.json", "items/shotgun_shells.json",
                          "items/fuel_canister.json", "items/rockets.json"};
  inventory->items.pop_back();  // room for the adds below, then full again
  // The counts have to lose their last entry together with the items, or every later index would
  // pair an item with another's count.
  inventory->itemsCount.pop_back();
  for (const char* path : rounds) inventory->Add(Asset(path), 10);
  inventory->Add(Asset("items/grenade.json"), 3);
  // Fills the place freed above, so the list is back at 20 entries.
  inventory->Add(Asset("items/leather_jacket.json"), -1);
  EnterA();
  // Stops the test if slots are lacking, as the lines below index up to 24. The order is list,
  // ammunition, specials: entries take 0 to 19, the four kinds of rounds 20 to 23 and the grenades
  // 24.
  ASSERT_GE(screen->inventorySlots.size(), 25u);
  EXPECT_EQ(Owned(20).item, &Asset("items/rifle_rounds.json"));
  EXPECT_EQ(Owned(24).item, &Asset("items/grenade.json"));
  EXPECT_EQ(Owned(24).count->text, "x3");
}

TEST_F(ShopTest, TheHeldSpecialIsNotListed) {
  inventory->Add(Asset("items/grenade.json"), 3);
  // Selecting is what keeps the grenades off the list; carried but not selected, they would take a
  // slot and show their count.
  manager->SelectSpecial(1);
  EnterA();
  EXPECT_EQ(Owned(0).item, nullptr);
}

}  // namespace
}  // namespace armedtest
