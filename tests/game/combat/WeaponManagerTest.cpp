// Selecting and taking off weapons: the tables, the items going back to the inventory, the
// weapon button, and a full inventory that would have nowhere to put the old weapon's item.

#include <gtest/gtest.h>

#include "engine/event/EventList.h"
#include "game/combat/ArmedWorld.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemWeapon.h"

namespace armedtest {
namespace {

// Follows a change of weapon through everything that must agree on it: the manager's current
// weapon, the player's, the item list, the animator and the button. A change starts from an item's
// Use or from the manager's own calls, and the weapon put down gives its item back to the list. In
// the manager's table id 0 is the empty choice, 1 the machete and 2 the sledgehammer. The frame in
// SetUp has to run before a test begins, since the machete is not held until then.
class WeaponManagerTest : public ArmedWorld {
 protected:
  void SetUp() override {
    ArmedWorld::SetUp();
    Frame();  // the player selects the machete and loading draws it
  }
  // Compares addresses, as entries point at the shared asset, and counts duplicates, so an item
  // handed back twice shows as 2.
  int Entries(const Item& item) {
    int n = 0;
    for (Item* i : inventory->items) n += i == &item;
    return n;
  }
};

TEST_F(WeaponManagerTest, TheAuthoredWeaponIsHeldAndDrawnAfterTheFirstFrame) {
  EXPECT_EQ(player->weapon.Get(), &WeaponAt("Machete"));
  EXPECT_TRUE(controller->weaponReady);
  EXPECT_EQ(controller->anim->controller, WeaponAt("Machete").controller);
  EXPECT_EQ(WeaponButton().sprite, "weapon_machete");
  // The button has two strengths: at least 180/255, about 0.71, with a weapon drawn, and 61/255,
  // about 0.24, for the empty choice.
  EXPECT_GE(WeaponButton().color.a, 180 / 255.0f) << "bright while a weapon is held drawn";
  EXPECT_EQ(player->damage(), 2) << "the machete's 1 and the melee bonus";
}

TEST_F(WeaponManagerTest, EquippingAnotherPutsTheOldItemBackAndTakesItsPlace) {
  auto& machete = Asset("items/machete.json");
  ASSERT_TRUE(Asset<ItemWeapon>("items/sledgehammer.json").Use());
  EXPECT_EQ(manager->currentWeapon.Get(), &WeaponAt("Sledgehammer"));
  EXPECT_EQ(player->weapon.Get(), &WeaponAt("Sledgehammer"));
  EXPECT_TRUE(manager->weaponSelected);
  EXPECT_EQ(Entries(machete), 1) << "the machete's item is back in the list";
  EXPECT_FALSE(Find("Player/graphics/Hand/Blade").activeSelf());
  EXPECT_TRUE(Find("Player/graphics/Hand/Hammer").activeSelf()) << "drawn, so shown";
  EXPECT_EQ(controller->anim->controller, WeaponAt("Sledgehammer").controller);
  // With the same melee bonus of 1, the sledgehammer's own share is 3.
  EXPECT_EQ(player->damage(), 4);
}

TEST_F(WeaponManagerTest, TheNextWeaponIsTheListsFirstAndTheHeldOneQueuesAtTheEnd) {
  auto& machete = Asset("items/machete.json");
  auto& hammer = Asset("items/sledgehammer.json");
  // With no weapon in the list the call must stop before it puts the machete back, or the held
  // weapon would also gain an entry.
  manager->SelectNextWeapon();
  EXPECT_EQ(manager->currentWeapon.Get(), &WeaponAt("Machete")) << "no weapon item: no change";
  EXPECT_EQ(Entries(machete), 0);

  // The bandage goes in first, so the search has to pass over an entry that is no weapon.
  inventory->Add(Asset("items/bandage.json"), -1);
  inventory->Add(hammer, -1);
  manager->SelectNextWeapon();
  EXPECT_EQ(manager->currentWeapon.Get(), &WeaponAt("Sledgehammer"));
  EXPECT_EQ(Entries(hammer), 0) << "taken up, out of the list";
  // The list went from bandage, hammer to bandage, machete: the hammer's entry left and the held
  // weapon joined at the end. The next call swaps them the same way, which is what makes the
  // weapons go round.
  ASSERT_EQ(inventory->items.size(), 2u);
  EXPECT_EQ(inventory->items.back(), &machete);
  manager->SelectNextWeapon();
  EXPECT_EQ(manager->currentWeapon.Get(), &WeaponAt("Machete")) << "round again";
  EXPECT_EQ(Entries(hammer), 1);
  EXPECT_EQ(Entries(machete), 0);
}

TEST_F(WeaponManagerTest, SelectingTheHeldWeaponAgainReturnsItsItemAndHoldsItStill) {
  auto& machete = Asset("items/machete.json");
  // Selecting by id hands back the held weapon's item even when the id is that same weapon, so a
  // caller that repeats a selection gains an entry.
  EXPECT_TRUE(manager->SelectWeapon(1));
  EXPECT_EQ(Entries(machete), 1);
  EXPECT_EQ(manager->currentWeapon.Get(), &WeaponAt("Machete"));
}

TEST_F(WeaponManagerTest, OnlyTakingTheWeaponOffClearsWeaponSelected) {
  manager->SelectWeapon(2);
  // Afterwards the player holds Unarmed while weaponSelected is still true, so the flag alone does
  // not tell whether a weapon is in the hand.
  manager->SelectWeapon(0);
  EXPECT_TRUE(manager->weaponSelected) << "the empty choice by id leaves the flag";
  EXPECT_EQ(player->weapon.Get(), &WeaponAt("Unarmed"));
  EXPECT_EQ(WeaponButton().sprite, "weapon_none");
  EXPECT_FLOAT_EQ(WeaponButton().color.a, 61 / 255.0f);

  manager->SelectWeapon(2);
  // Counted after the selection, because the earlier change to id 0 may have left a sledgehammer
  // in the list already.
  const int before = Entries(Asset("items/sledgehammer.json"));
  manager->DeselectCurrent();
  EXPECT_FALSE(manager->weaponSelected);
  EXPECT_EQ(manager->currentWeapon.Get(), &WeaponAt("Unarmed"));
  EXPECT_EQ(Entries(Asset("items/sledgehammer.json")), before + 1) << "its item comes back";
}

// Equipping from a full list would drop the held weapon's item: refused, nothing changes.
TEST_F(WeaponManagerTest, AFullListRefusesTheSwapAndTheTakeOffAndNothingChanges) {
  FillList();
  // A copy of the whole list, so the last check also catches an entry that moved or was replaced.
  const std::vector<Item*> before = inventory->items;

  EXPECT_FALSE(Asset<ItemWeapon>("items/sledgehammer.json").Use());
  ASSERT_NE(Toast(), nullptr);
  EXPECT_EQ(*Toast(), "Inventory full");
  // Taking off needs a free place for the item just as a swap does, so it is refused as well and
  // the machete stays in the hand.
  manager->DeselectCurrent();

  EXPECT_EQ(manager->currentWeapon.Get(), &WeaponAt("Machete"));
  EXPECT_EQ(player->weapon.Get(), &WeaponAt("Machete"));
  EXPECT_TRUE(Find("Player/graphics/Hand/Blade").activeSelf());
  EXPECT_EQ(inventory->items, before);
}

TEST_F(WeaponManagerTest, WithNothingHeldAFullListStillTakesAWeapon) {
  // Has to come before FillList: once the list is full, taking the weapon off is refused.
  manager->DeselectCurrent();
  FillList();
  EXPECT_TRUE(manager->SelectWeapon(1)) << "the empty choice gives nothing back";
  EXPECT_EQ(player->weapon.Get(), &WeaponAt("Machete"));
}

TEST_F(WeaponManagerTest, ARangedWeaponWithoutRoundsOnlyPopsTheNoticeOnce) {
  Weapon& rifle = WeaponAt("Rifle");
  int shots = 0;
  rifle.onAttack.AddListener([&] { ++shots; });
  rifle.Select();
  Transform& notice = Find("Canvas/Out Of Ammo").transform();
  EXPECT_TRUE(Find("Canvas/Out Of Ammo").activeSelf()) << "selected empty: the notice pops";

  // Gives the notice time to grow to full size. If the attack below started it afresh, its scale
  // would be under 1 a frame later.
  Run(1);
  EXPECT_EQ(notice.localScale(), Vec3(1));
  rifle.Attack();
  Frame();
  EXPECT_EQ(notice.localScale(), Vec3(1)) << "a notice that shows is not restarted";
  EXPECT_EQ(shots, 0);

  inventory->Add(Asset("items/rifle_rounds.json"), 1);
  // Checked without a frame between, so adding the rounds hides the notice at once.
  EXPECT_EQ(notice.localScale(), Vec3(0)) << "rounds of the held kind hide the notice";
  rifle.Attack();
  EXPECT_EQ(shots, 1);
  EXPECT_EQ(AmmoText().text, "x1") << "this shot held its round back";
}

TEST_F(WeaponManagerTest, AMeleeAttackNeverLooksAtAmmunition) {
  Weapon& machete = WeaponAt("Machete");
  int swings = 0;
  machete.onAttack.AddListener([&] { ++swings; });
  machete.Attack();
  EXPECT_EQ(swings, 1);
  EXPECT_EQ(Find("Canvas/Out Of Ammo").transform().localScale(), Vec3(0));
}

TEST_F(WeaponManagerTest, AnItemWithNoPlaceInTheTablesIsNamedWithItsField) {
  ItemDatabase database;
  auto& stray = Asset<ItemWeapon>("items/machete.json");
  database.items = {&stray};
  EXPECT_NO_THROW(manager->CheckItems(database));

  // The asset is shared, so its id is kept here and put back at the end. ADD_FAILURE, unlike FAIL,
  // does not return, so a failed check still reaches that last line.
  const int id = stray.weaponId;
  stray.weaponId = 3;
  try {
    manager->CheckItems(database);
    ADD_FAILURE() << "an id past the table passed";
  } catch (const LoadError& e) {
    EXPECT_STREQ(e.what(),
                 "items/machete.json: at /weaponId: 3 is no place in the weapon table "
                 "(1 to 2)");
  }
  stray.weaponId = 2;  // in the table, but entry 2 carries the sledgehammer
  // With no items in the database the check can fail only on what the manager's own tables hold,
  // so those are compared with their items' ids too.
  database.items = {};
  EXPECT_THROW(manager->CheckItems(database), LoadError);
  stray.weaponId = id;
}

}  // namespace
}  // namespace armedtest
