// The inventory's three books: list entries with their units, ammunition per weapon kind under
// its base item, specials per id; the full list, the ammunition counter and removal.

#include <gtest/gtest.h>

#include <vector>

#include "game/combat/ArmedWorld.h"
#include "game/items/ItemAmmo.h"
#include "game/items/ItemSpecial.h"

namespace armedtest {
namespace {

using Kind = Weapon::WeaponType;

// Fills the inventory of the armed world through Add and Remove and reads its containers back
// directly. Listed items stand in two parallel vectors, items and itemsCount, where an index means
// the same entry in both; ammunition and specials live in maps of their own and take no list
// entry. What the count passed to Add means depends on the item: list items ignore it, ammunition
// and specials add it up.
class InventoryTest : public ArmedWorld {
 protected:
  void SetUp() override {
    ArmedWorld::SetUp();
    Frame();
    // Hooked up after the first frame, so that changes made while the world starts are not in the
    // tally.
    inventory->onItemChangedCallBack = [this] { ++changes; };
  }
  int changes = 0;
};

// Each kind has its entry from the start, which is why later tests can read ammo.at() for a kind
// before anything of it was added.
TEST_F(InventoryTest, StartsWithEveryWeaponKindAtNoRoundsAndNothingElse) {
  std::vector<Kind> kinds;
  for (auto& [kind, rounds] : inventory->ammo) {
    kinds.push_back(kind);
    EXPECT_EQ(rounds, 0);
  }
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::MELEE, Kind::RIFLE, Kind::SHOTGUN, Kind::FLAMETHROWER,
                                      Kind::ROCKETLAUNCHER}));
  EXPECT_TRUE(inventory->items.empty());
  EXPECT_EQ(inventory->ammoItems.size(), 0u);
  EXPECT_EQ(inventory->specialsCount.size(), 0u);
}

// Scrap is added twice with a count of 5 and ends at 2, not 10; cloth with -1 still gains one. The
// second scrap finds its entry at index 0, so the list keeps the order of first arrival. The
// callback runs once per call, also when no new entry appears.
TEST_F(InventoryTest, ACountableItemGainsOneUnitPerCallWhateverTheCount) {
  auto& scrap = Asset("items/scrap_metal.json");
  auto& cloth = Asset("items/cloth.json");
  EXPECT_TRUE(inventory->Add(scrap, 5));
  EXPECT_TRUE(inventory->Add(cloth, -1));
  EXPECT_TRUE(inventory->Add(scrap, 5));
  EXPECT_EQ(inventory->items, (std::vector<Item*>{&scrap, &cloth}));
  EXPECT_EQ(inventory->itemsCount, (std::vector<int>{2, 1}));
  EXPECT_EQ(changes, 3);
}

TEST_F(InventoryTest, EachCopyOfANonCountableItemIsAnEntryOfItsOwn) {
  auto& machete = Asset("items/machete.json");
  inventory->Add(machete, -1);
  inventory->Add(machete, -1);
  EXPECT_EQ(inventory->items, (std::vector<Item*>{&machete, &machete}));
  EXPECT_EQ(inventory->itemsCount, (std::vector<int>{1, 1}));
}

// While 20 entries are held nothing more is taken, of any book.
TEST_F(InventoryTest, AFullListRefusesEveryKindAndShowsInventoryFull) {
  // Scrap goes in first so that entry 0 is a countable item with one unit: a refused Add of it
  // would otherwise show as a 2 there.
  auto& scrap = Asset("items/scrap_metal.json");
  inventory->Add(scrap, 1);
  FillList();
  ASSERT_EQ(inventory->items.size(), 20u);
  // The adds that filled the list raised the tally; from here on it may hold only what refused
  // calls announce.
  changes = 0;
  for (const char* path : {"items/scrap_metal.json", "items/rifle_rounds.json",
                           "items/grenade.json", "items/medkit.json", "items/machete.json"}) {
    EXPECT_FALSE(inventory->Add(Asset(path), 30)) << path;
  }
  ASSERT_NE(Toast(), nullptr);
  EXPECT_EQ(*Toast(), "Inventory full");
  EXPECT_EQ(inventory->itemsCount.front(), 1) << "not even another unit of a held item";
  EXPECT_EQ(inventory->ammo.at(Kind::RIFLE), 0);
  // Asked with contains, since a refused special must not leave even an entry of zero behind.
  EXPECT_FALSE(inventory->specialsCount.contains(1));
  EXPECT_EQ(changes, 0);
}

TEST_F(InventoryTest, AmmunitionIsKeptUnderTheBaseItemOfTheFirstKindAdded) {
  auto& box = Asset<ItemAmmo>("items/rifle_ammo_box.json");
  auto& rounds = Asset<ItemAmmo>("items/rifle_rounds.json");
  auto& shells = Asset<ItemAmmo>("items/shotgun_shells.json");
  // Shells go first to tell the two maps apart: ammo lists the rifle before the shotgun, ammoItems
  // follows the order of arrival.
  inventory->Add(shells, 6);
  inventory->Add(box, 90);
  inventory->Add(rounds, 30);
  EXPECT_EQ(inventory->ammo.at(Kind::RIFLE), 120);
  EXPECT_EQ(inventory->ammo.at(Kind::SHOTGUN), 6);
  std::vector<std::pair<Kind, Item*>> registered(inventory->ammoItems.begin(),
                                                 inventory->ammoItems.end());
  EXPECT_EQ(registered,
            (std::vector<std::pair<Kind, Item*>>{{Kind::SHOTGUN, &shells}, {Kind::RIFLE, &rounds}}))
      << "in the order first added, the rifle under its base, not the box";
  EXPECT_TRUE(inventory->items.empty()) << "ammunition holds no list entry";
}

TEST_F(InventoryTest, OnlyAmmunitionOfTheHeldKindUpdatesTheCounter) {
  WeaponAt("Rifle").Select();
  // A marker no counter would write, so that any update, even one to the same number, is seen.
  AmmoText().text = "unchanged";
  inventory->Add(Asset("items/shotgun_shells.json"), 12);
  EXPECT_EQ(AmmoText().text, "unchanged");
  EXPECT_FALSE(Find("Canvas/Ammo").activeSelf());

  inventory->Add(Asset("items/rifle_ammo_box.json"), 90);
  EXPECT_EQ(AmmoText().text, "x90");
  EXPECT_TRUE(Find("Canvas/Ammo").activeSelf()) << "the counter is the label's grandparent";
  EXPECT_EQ(Find("Canvas/Out Of Ammo").transform().localScale(), Vec3(0));
}

TEST_F(InventoryTest, SpecialsCountByIdWithTheFirstItemKeptAndCountsAddedAsTheyCome) {
  auto& grenade = Asset<ItemSpecial>("items/grenade.json");
  inventory->Add(grenade, 3);
  EXPECT_EQ(inventory->specialsCount.at(1), 3);
  // The count is added with its sign: 3 and then -1 leave 2, where a list item would have gained a
  // unit.
  inventory->Add(grenade, -1);
  EXPECT_EQ(inventory->specialsCount.at(1), 2);
  EXPECT_EQ(inventory->specialsItems.at(1), &grenade);
  EXPECT_TRUE(inventory->items.empty());
}

// List items lose one unit per call and their entry with the last one: scrap goes from 3 to 2,
// cloth from 1 to gone, which moves the machete from index 2 to 1. Ammunition and specials drop to
// zero in one call, 30 rounds or 2 grenades alike, but stay registered.
TEST_F(InventoryTest, RemovingTakesAUnitOrAWholeBookEntry) {
  auto& scrap = Asset("items/scrap_metal.json");
  auto& cloth = Asset("items/cloth.json");
  auto& machete = Asset("items/machete.json");
  auto& rounds = Asset("items/rifle_rounds.json");
  auto& grenade = Asset("items/grenade.json");
  for (int i = 0; i < 3; ++i) inventory->Add(scrap, 1);
  inventory->Add(cloth, 1);
  inventory->Add(machete, -1);
  inventory->Add(rounds, 30);
  inventory->Add(grenade, 2);

  inventory->Remove(scrap);
  EXPECT_EQ(inventory->itemsCount.front(), 2);
  inventory->Remove(cloth);
  EXPECT_EQ(inventory->items, (std::vector<Item*>{&scrap, &machete})) << "the gap closes";
  EXPECT_EQ(inventory->itemsCount, (std::vector<int>{2, 1}));
  inventory->Remove(machete);
  EXPECT_EQ(inventory->items, (std::vector<Item*>{&scrap}));

  inventory->Remove(rounds);
  EXPECT_EQ(inventory->ammo.at(Kind::RIFLE), 0);
  EXPECT_TRUE(inventory->ammoItems.contains(Kind::RIFLE)) << "the kind stays known";
  inventory->Remove(grenade);
  EXPECT_EQ(inventory->specialsCount.at(1), 0);
  EXPECT_TRUE(inventory->specialsItems.contains(1));

  inventory->Remove(cloth);  // held no more: nothing to take
  EXPECT_EQ(inventory->items, (std::vector<Item*>{&scrap}));
}

TEST_F(InventoryTest, AnItemRemovesItselfFromTheInventory) {
  auto& medkit = Asset("items/medkit.json");
  inventory->Add(medkit, 1);
  // The item is handed no inventory; it has to find the current one itself.
  medkit.RemoveFromInventory();
  EXPECT_TRUE(inventory->items.empty());
}

}  // namespace
}  // namespace armedtest
