// The inventory as saved text: the records of each book in its order, read back exactly, and
// the records a damaged save may hold skipped one by one while the rest loads.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/combat/ArmedWorld.h"
#include "game/items/InventoryText.h"
#include "game/items/ItemDatabase.h"

namespace armedtest {
namespace {

// The tests fill or load the inventory and compare it with its saved text in both directions.
// Written turns the books into records of a name, a bar and a count, each closed by a slash. Read
// loads such text into the same inventory and returns one line for each record it skipped, so an
// empty result means that everything loaded. Table tests call Restart before each case, because
// books left over from the last case would show up in the next comparison.
class InventoryTextTest : public ArmedWorld {
 protected:
  void SetUp() override {
    ArmedWorld::SetUp();
    Frame();
  }
  std::vector<std::string> Read(const std::string& text) {
    return InventoryText::Read(text, Asset<ItemDatabase>("item_database.json"), *inventory);
  }
  std::string Written() { return InventoryText::Write(*inventory); }
  // A fresh scene with empty books, for the next case of a table.
  void Restart() {
    engine.ResetScene();
    SetUp();
  }
};

TEST_F(InventoryTextTest, EachBookIsWrittenInItsOrder) {
  struct Case {
    const char* name;
    // The lambdas capture this and not the inventory itself, so inventory is looked up when fill
    // runs, after Restart has set up the new scene.
    std::function<void()> fill;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"nothing carried", [] {}, ""},
      {"the three books",
       [this] {
         auto& medkit = Asset("items/medkit.json");
         for (int i = 0; i < 3; ++i) inventory->Add(medkit, -1);
         // The grenades go in before the rounds and the machete but are written last. The text
         // holds the list entries first, then ammunition, then specials, whatever the order of
         // adding across the books.
         inventory->Add(Asset("items/grenade.json"), 2);
         inventory->Add(Asset("items/rifle_rounds.json"), 45);
         inventory->Add(Asset("items/machete.json"), -1);
       },
       "Medkit|3/Machete|1/Rifle Rounds|45/Grenade|2/"},
      {"two copies of a non-countable item",
       [this] {
         inventory->Add(Asset("items/machete.json"), -1);
         inventory->Add(Asset("items/machete.json"), -1);
       },
       "Machete|1/Machete|1/"},
      {"a kind emptied stays, at 0",
       [this] {
         // After 30 rounds go in, a single Remove without a count takes them all, yet the kind
         // keeps its record.
         inventory->Add(Asset("items/rifle_rounds.json"), 30);
         inventory->Remove(Asset("items/rifle_rounds.json"));
       },
       "Rifle Rounds|0/"},
      {"a kind under its base item, kinds in the order first added",
       [this] {
         inventory->Add(Asset("items/shotgun_shells.json"), 6);
         inventory->Add(Asset("items/rifle_ammo_box.json"), 90);
       },
       "Shotgun Shells|6/Rifle Rounds|90/"},
      {"a count below zero", [this] { inventory->Add(Asset("items/grenade.json"), -2); },
       "Grenade|-2/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    c.fill();
    EXPECT_EQ(Written(), c.text);
    // What was written reads back to the same books.
    Restart();
    // The second half starts from empty books, so the text alone has to bring back what fill made.
    EXPECT_TRUE(Read(c.text).empty());
    EXPECT_EQ(Written(), c.text);
  }
}

TEST_F(InventoryTextTest, ASavedListEntryHoldsExactlyItsUnits) {
  // items and itemsCount run side by side: entry i of one belongs to entry i of the other. Two
  // machete records must stay two entries of 1, not merge into one entry of 2, which a comparison
  // of totals would not notice.
  Read("Scrap Metal|7/Machete|1/Machete|1/");
  EXPECT_EQ(inventory->items,
            (std::vector<Item*>{&Asset("items/scrap_metal.json"), &Asset("items/machete.json"),
                                &Asset("items/machete.json")}));
  EXPECT_EQ(inventory->itemsCount, (std::vector<int>{7, 1, 1}));
}

TEST_F(InventoryTextTest, AKindSavedAtZeroIsStillKnown) {
  Read("Rifle Rounds|0/");
  // Looking up with at fails on a missing kind, so this tells a kind known at 0 from one that was
  // never loaded.
  EXPECT_EQ(inventory->ammoItems.at(Weapon::WeaponType::RIFLE), &Asset("items/rifle_rounds.json"));
  EXPECT_EQ(inventory->ammo.at(Weapon::WeaponType::RIFLE), 0);
}

// Records the game never writes are dropped one by one; the rest of the text loads.
TEST_F(InventoryTextTest, RecordsThatCannotLoadAreSkippedAndTheRestLoads) {
  struct Case {
    std::string text;
    std::string loads;
    std::string skipped;  // the line for the one record skipped, "" for none
  };
  // Records are numbered from 1 and an empty one counts too: "Medkit|2//Cloth|1/" splits into
  // "Medkit|2", "" and "Cloth|1", so the fault is in record 2. The slash that ends the text opens
  // no further record, and the last record also loads without it.
  const std::vector<Case> cases = {
      {"Medkit|3", "Medkit|3/", ""},
      {"Pistol|1/Medkit|2/", "Medkit|2/", "record 1 'Pistol|1': no item of that name"},
      {"|5/Medkit|2/", "Medkit|2/", "record 1 '|5': no item of that name"},
      {"Medkit/Cloth|2/", "Cloth|2/", "record 1 'Medkit': no count"},
      {"Medkit|2//Cloth|1/", "Medkit|2/Cloth|1/", "record 2 '': an empty record"},
      {"Medkit|0/Cloth|1/", "Cloth|1/", "record 1 'Medkit|0': a list entry holds one unit or more"},
      {"Medkit|-4/Cloth|1/", "Cloth|1/",
       "record 1 'Medkit|-4': a list entry holds one unit or more"},
      {"Rifle Ammo Box|90/", "Rifle Rounds|90/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Restart();
    const std::vector<std::string> skipped = Read(c.text);
    EXPECT_EQ(Written(), c.loads);
    if (c.skipped.empty())
      EXPECT_TRUE(skipped.empty());
    else
      EXPECT_EQ(skipped, std::vector<std::string>{c.skipped});
  }
  // The name ends at the first bar, so "Medkit|3|4" has the count "3|4", and "Medkit|" has an
  // empty count where "Medkit" alone has none. 2147483648 is one above the largest 32-bit int and
  // must be refused, not wrapped round to a negative count.
  for (const char* count : {"x", "3.5", "+3", " 3", "3 ", "", "0x10", "2147483648", "3|4"}) {
    SCOPED_TRACE(count);
    Restart();
    const std::string record = std::string("Medkit|") + count;
    EXPECT_EQ(Read(record + "/Grenade|2/"),
              std::vector<std::string>{"record 1 '" + record +
                                       "': the count is no whole number from -2147483648 to "
                                       "2147483647"});
    EXPECT_EQ(Written(), "Grenade|2/");
  }
}

TEST_F(InventoryTextTest, CountsAfterAFullListStillComeBackWithoutAToast) {
  std::string text;
  // Each jacket takes a list entry of its own, so 20 records fill the list and the medkit is
  // record 21. Rounds and grenades live in their own books, need no list entry, and must still
  // load after that refusal.
  for (int i = 0; i < inventory->space; ++i) text += "Leather Jacket|1/";
  text += "Medkit|2/Rifle Rounds|45/Grenade|3/";
  const std::vector<std::string> skipped = Read(text);
  EXPECT_EQ(inventory->items.size(), 20u);
  EXPECT_EQ(inventory->ammo.at(Weapon::WeaponType::RIFLE), 45);
  EXPECT_EQ(inventory->specialsCount.at(1), 3);
  EXPECT_EQ(skipped, std::vector<std::string>{
                         "record 21 'Medkit|2': the list already holds its 20 entries"});
  EXPECT_EQ(Toast(), nullptr) << "loading shows no toast";
}

TEST_F(InventoryTextTest, ALongRecordIsCutShortInItsLine) {
  // The quoted record stops after 60 characters, so the other 140 of the name and its "|1" give
  // way to the three dots.
  const std::string name(200, 'x');
  const std::vector<std::string> skipped = Read(name + "|1/");
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_EQ(skipped[0], "record 1 '" + name.substr(0, 60) + "...': no item of that name");
}

}  // namespace
}  // namespace armedtest
