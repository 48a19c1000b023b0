// Armor sets: wearing one shows its pieces and fills the armor slot, swapping or taking it off
// gives its item back, and a full list, which would have nowhere to put it, refuses the
// change. The player's armor figure comes from the upgrades alone.

#include <gtest/gtest.h>

#include "game/combat/ArmedWorld.h"
#include "game/combat/Armor.h"
#include "game/combat/ArmorManager.h"
#include "game/items/ItemArmor.h"
#include "game/items/ItemDatabase.h"

namespace armedtest {
namespace {

// Dresses the player through ArmorManager and reads the outcome back from the pieces shown under
// Player/graphics, the armor slot on the canvas and the inventory list. Sets are named by id: 0 is
// the empty choice, 1 the jacket and 2 the riot gear. A change comes in by SelectArmor, by
// DeselectCurrent or by an item's Use, and the tests hold all three to the same end state. The
// base world has to be set up first, because the manager is taken from its hub.
class ArmorTest : public ArmedWorld {
 protected:
  void SetUp() override {
    ArmedWorld::SetUp();
    armor = hub->armorManager.Get();
    Frame();
  }
  // The id is the position in the table and is not checked here, so it must be one the table has.
  Armor& Set(int id) { return *armor->armorSets[id]; }
  bool Shown(const std::string& piece) { return Find("Player/graphics/" + piece).activeSelf(); }
  // Tells present from absent and does not count: two copies of an item would still read 1.
  int Entries(const std::string& item) { return inventory->IndexOf(Asset(item)) >= 0 ? 1 : 0; }
  Image& Slot() { return *Find("Canvas/Armor Frame/Armor Slot").GetComponent<Image>(); }
  bool TakeOffShown() { return Find("Canvas/Deselect Armor").activeSelf(); }

  ArmorManager* armor = nullptr;
};

TEST_F(ArmorTest, WearingASecondSetHidesTheFirstAndGivesItsItemBack) {
  // Put in by hand so that the last check can see whether wearing a set wrote over it.
  player->armor = 2;
  ASSERT_TRUE(armor->SelectArmor(1));
  EXPECT_TRUE(Shown("Jacket"));
  EXPECT_EQ(Slot().sprite, "item_jacket");
  EXPECT_TRUE(TakeOffShown());
  EXPECT_EQ(player->armorSet.Get(), &Set(1));

  ASSERT_TRUE(armor->SelectArmor(2));
  EXPECT_FALSE(Shown("Jacket"));
  EXPECT_TRUE(Shown("Helmet"));
  // The item that comes back belongs to the set taken off, not to the one put on.
  EXPECT_EQ(Entries("items/leather_jacket.json"), 1);
  EXPECT_EQ(Entries("items/riot_gear.json"), 0);
  EXPECT_EQ(armor->currentArmor.Get(), &Set(2));
  EXPECT_EQ(armor->currentArmorId(), 2);
  EXPECT_EQ(player->armor, 2) << "a set's own figure is not read";
}

TEST_F(ArmorTest, TakingTheSetOffGivesItsItemBackAndShowsTheEmptySlot) {
  armor->SelectArmor(2);
  armor->DeselectCurrent();
  EXPECT_EQ(Entries("items/riot_gear.json"), 1);
  EXPECT_FALSE(Shown("Helmet"));
  // Bare is a set too: manager and player both point at set 0, not at null.
  EXPECT_EQ(armor->currentArmor.Get(), &Set(0));
  EXPECT_EQ(player->armorSet.Get(), &Set(0));
  EXPECT_EQ(armor->currentArmorId(), 0);
  EXPECT_EQ(Slot().sprite, "armor_empty");
  EXPECT_FALSE(TakeOffShown());
  EXPECT_FALSE(armor->armorSelected);
}

// Choosing set 0 hides the pieces and returns the item just as DeselectCurrent does, but the flag
// stays up, so armorSelected alone does not prove that a real set is worn.
TEST_F(ArmorTest, TheEmptyChoiceAfterARealSetKeepsArmorSelected) {
  armor->SelectArmor(1);
  EXPECT_TRUE(armor->armorSelected);
  armor->SelectArmor(0);
  EXPECT_TRUE(armor->armorSelected) << "only taking it off clears the flag";
  EXPECT_FALSE(Shown("Jacket"));
  EXPECT_EQ(Entries("items/leather_jacket.json"), 1);
}

// The item's armorId is 2, so its Use ends where SelectArmor(2) would.
TEST_F(ArmorTest, UsingAnArmorItemWearsItsSet) {
  inventory->Add(Asset("items/riot_gear.json"), -1);
  EXPECT_TRUE(Asset<ItemArmor>("items/riot_gear.json").Use());
  EXPECT_EQ(armor->currentArmor.Get(), &Set(2));
  EXPECT_TRUE(Shown("Helmet"));
}

// With 20 entries the worn set's item would be refused and kept nowhere: the change is refused
// and everything stays as it was. With room it goes ahead.
TEST_F(ArmorTest, AFullListRefusesASwapOrATakeOffAndLeavesEverythingAsItWas) {
  struct Case {
    const char* what;
    bool full;
  } cases[] = {{"swap", true}, {"swap", false}, {"take off", true}, {"take off", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (c.full ? ", full" : ", room"));
    // Comes before the list is emptied, since changing back from the riot gear of the case before
    // puts that item in the list.
    armor->SelectArmor(1);
    while (!inventory->items.empty()) inventory->Remove(*inventory->items.back());
    if (c.full) FillList();
    // Both counts are taken after the preparation, which may itself have changed them.
    const size_t toasts = engine.System<Toasts>().shown().size();
    const size_t entries = inventory->items.size();

    const bool swap = std::string(c.what) == "swap";
    // Stays true for a take-off, whose outcome is read from the world alone.
    bool done = true;
    if (swap)
      done = Asset<ItemArmor>("items/riot_gear.json").Use();
    else
      armor->DeselectCurrent();

    if (swap) {
      EXPECT_EQ(done, !c.full) << "the item's use reports whether it took";
    }
    if (c.full) {
      ASSERT_EQ(engine.System<Toasts>().shown().size(), toasts + 1);
      EXPECT_EQ(engine.System<Toasts>().shown().back(), "Inventory full");
      EXPECT_EQ(armor->currentArmor.Get(), &Set(1));
      EXPECT_TRUE(Shown("Jacket"));
      EXPECT_FALSE(Shown("Helmet"));
      EXPECT_TRUE(armor->armorSelected);
      EXPECT_EQ(inventory->items.size(), entries);
    } else {
      EXPECT_EQ(engine.System<Toasts>().shown().size(), toasts);
      EXPECT_EQ(armor->currentArmor.Get(), &Set(swap ? 2 : 0));
      EXPECT_FALSE(Shown("Jacket"));
      // The riot gear was used without being added to the list, so the one new entry can only be
      // the jacket.
      EXPECT_EQ(inventory->items.size(), entries + 1) << "the jacket is back in the list";
    }
  }
}

TEST_F(ArmorTest, AnArmorItemWithNoPlaceInTheTableStopsTheLoad) {
  ItemDatabase database;
  auto& riot = Asset<ItemArmor>("items/riot_gear.json");
  database.items = {&riot};
  // Leaves places 0 and 1, so the riot gear's 2 points past the end. The message counts from 1
  // because 0 is the empty choice.
  armor->armorSets.pop_back();
  EXPECT_THROW(
      {
        try {
          armor->CheckItems(database);
        } catch (const LoadError& e) {
          EXPECT_STREQ(e.what(),
                       "items/riot_gear.json: at /armorId: 2 is no place in the armor table "
                       "(1 to 1)");
          // Thrown on so that EXPECT_THROW sees the type after the text has been checked here.
          throw;
        }
      },
      LoadError);
}

}  // namespace
}  // namespace armedtest
