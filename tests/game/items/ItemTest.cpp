// The item kinds as authored data: what each class is, whatever its file says, what using it
// does, its rarity colour, the database's names, and the faults a broken item file is named by.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/render/ParticleBurst.h"
#include "game/combat/ArmedWorld.h"
#include "game/combat/Armor.h"
#include "game/combat/SpecialWeapon.h"
#include "game/items/ItemAmmo.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemHeal.h"

namespace {

using namespace engine;
using ItemType = Item::ItemType;

// Item files written to a folder of their own, loaded as the game loads them.
class ItemFiles : public ::testing::Test {
 protected:
  // The folder carries the name of the running test, so tests do not read each other's files. The
  // name of a parameterised test contains a '/', which makes the path a level deeper;
  // create_directories makes the missing parents too. assetsDirectory has to be set before the
  // first load, since asset paths are relative to it.
  void SetUp() override {
    folder =
        std::filesystem::temp_directory_path() /
        ("ledgerunner-items-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder / "items");
    engine.assetsDirectory = folder.string();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // a later Load reads it. The path may only lead into folders that exist: the root and items.
  void Write(const std::string& path, const std::string& text) {
    std::ofstream(folder / path) << text;
  }
  // Loading a path again gives the same object, which lets tests compare items by address.
  template <class T = Item>
  T& Load(const std::string& path) {
    return *engine.System<AssetDatabase>().Load<T>(path);
  }
  // The path is loaded as a plain Asset, so items and databases both pass through here. Only a
  // LoadError becomes text; another exception fails the test by itself. "(loaded)" matches none of
  // the expected messages, so a broken file that loads without complaint is noticed.
  std::string Fault(const std::string& path) {
    try {
      engine.System<AssetDatabase>().Load<Asset>(path);
    } catch (const LoadError& e) {
      return e.what();
    }
    return "(loaded)";
  }

  std::filesystem::path folder;
  Engine engine;
};

// One row of the table: the class name as written in a file, which also names the test, and what
// the loaded item must then report.
struct Kind {
  const char* type;
  ItemType itemType;
  bool countable;
};

class ItemKinds : public ItemFiles, public ::testing::WithParamInterface<Kind> {};

TEST_P(ItemKinds, TheClassDecidesKindAndCountabilityWhateverTheFileSays) {
  const Kind k = GetParam();
  // Ammunition does not load without a base, so the file names itself and becomes its own base.
  std::string extra = k.itemType == ItemType::AMMO ? R"(, "baseAmmo": "items/k.json")" : "";
  // The file claims the opposite of what is expected. For ItemHeal it says "isCountable": false
  // and the item must still report true; for ItemArmor it says true and the item must report
  // false.
  Write("items/k.json", std::string(R"({"type": ")") + k.type + R"(", "isCountable": )" +
                            (k.countable ? "false" : "true") + extra + "}");
  Item& item = Load("items/k.json");
  EXPECT_EQ(item.itemType(), k.itemType);
  EXPECT_EQ(item.isCountable(), k.countable);
  // The file gives no name, description or price, so these are the defaults.
  EXPECT_EQ(item.name, "New Item");
  EXPECT_EQ(item.description, "Item description");
  EXPECT_EQ(item.price, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryClass, ItemKinds,
                         ::testing::Values(Kind{"Item", ItemType::STORY, true},
                                           Kind{"ItemAmmo", ItemType::AMMO, true},
                                           Kind{"ItemArmor", ItemType::ARMOR, false},
                                           Kind{"ItemHeal", ItemType::HEAL, true},
                                           Kind{"ItemMaterial", ItemType::MATERIAL, true},
                                           Kind{"ItemMoney", ItemType::MONEY, false},
                                           Kind{"ItemSpecial", ItemType::SPECIAL, true},
                                           Kind{"ItemWeapon", ItemType::WEAPON, false}),
                         [](const auto& test) { return std::string(test.param.type); });

// One broken file: name becomes the end of the test's name, and message is the beginning that the
// fault must have.
struct BrokenFile {
  const char* name;
  const char* file;  // the file loaded
  const char* message;
};

class BrokenItems : public ItemFiles, public ::testing::WithParamInterface<BrokenFile> {
 protected:
  void SetUp() override {
    // The base class makes the folder that the Write calls below need, so it runs first.
    ItemFiles::SetUp();
    // Rounds, shells and box are sound. Rounds and shells are bases because each names itself; box
    // is valid ammunition that leads to rounds. The broken files below refer to them, so that each
    // has a single fault.
    Write("items/rounds.json", R"({"type": "ItemAmmo", "name": "Rounds", "weaponType": "RIFLE",
                                   "baseAmmo": "items/rounds.json"})");
    Write("items/shells.json", R"({"type": "ItemAmmo", "name": "Shells", "weaponType": "SHOTGUN",
                                   "baseAmmo": "items/shells.json"})");
    Write("items/box.json", R"({"type": "ItemAmmo", "name": "Box", "weaponType": "RIFLE",
                                "baseAmmo": "items/rounds.json"})");
    Write("items/no_base.json", R"({"type": "ItemAmmo", "name": "Loose", "weaponType": "RIFLE"})");
    Write("items/wrong_kind.json", R"({"type": "ItemAmmo", "name": "Odd", "weaponType": "RIFLE",
                                       "baseAmmo": "items/shells.json"})");
    // The crate has the right weapon type, but its base is the box, which itself leads on to
    // rounds. A base has to be the end of the chain.
    Write("items/not_a_base.json", R"({"type": "ItemAmmo", "name": "Crate",
                                       "weaponType": "RIFLE", "baseAmmo": "items/box.json"})");
    Write("items/slash.json", R"({"type": "ItemMaterial", "name": "Nuts/Bolts"})");
    Write("items/bar.json", R"({"type": "ItemMaterial", "name": "Nuts|Bolts"})");
    Write("items/rope.json", R"({"type": "ItemMaterial", "name": "Rope"})");
    // The two ropes are of different classes, since a name must be unique across all kinds. The
    // box stands between them in twice.json, so the message has to name places 0 and 2.
    Write("items/other_rope.json", R"({"type": "Item", "name": "Rope"})");
    Write("twice.json", R"({"type": "ItemDatabase",
                            "items": ["items/rope.json", "items/box.json", "items/other_rope.json"]})");
    Write("broken.json", "{\"type\": \"ItemDatabase\",\n  \"items\": [\"items/rope.json\",\n]}");
    Write("holds_broken.json", R"({"type": "ItemDatabase", "items": ["items/no_base.json"]})");
  }
};

// The message begins with the file, the place and the fault; the parser's details may follow.
TEST_P(BrokenItems, AreNamedByFilePlaceAndFault) {
  const std::string fault = Fault(GetParam().file);
  // Only as much of the fault as the expected message is long gets compared; a failure prints the
  // whole of it.
  EXPECT_EQ(fault.substr(0, std::string(GetParam().message).size()), GetParam().message) << fault;
}

// In the last case the database puts its own file and place in front of the item's complete
// message, so the reader can follow the fault from the outer file to the inner one.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenItems,
    ::testing::Values(
        BrokenFile{"AmmunitionWithoutABase", "items/no_base.json",
                   "items/no_base.json: at /baseAmmo: ammunition needs a baseAmmo: the base item "
                   "of its kind RIFLE"},
        BrokenFile{"ABaseOfAnotherKind", "items/wrong_kind.json",
                   "items/wrong_kind.json: at /baseAmmo: baseAmmo 'items/shells.json' feeds "
                   "SHOTGUN, not RIFLE"},
        BrokenFile{"ABaseThatIsNoBase", "items/not_a_base.json",
                   "items/not_a_base.json: at /baseAmmo: baseAmmo 'items/box.json' is no base: a "
                   "base names itself as its baseAmmo"},
        BrokenFile{"ASlashInAName", "items/slash.json",
                   "items/slash.json: at /name: an item name is not empty and holds no '/' or "
                   "'|', found 'Nuts/Bolts'"},
        BrokenFile{"ABarInAName", "items/bar.json",
                   "items/bar.json: at /name: an item name is not empty and holds no '/' or '|', "
                   "found 'Nuts|Bolts'"},
        BrokenFile{"ANameTwiceInTheDatabase", "twice.json",
                   "twice.json: at /items/2: item name 'Rope' (items/other_rope.json) is already "
                   "the name of /items/0 (items/rope.json)"},
        BrokenFile{"ADatabaseThatIsNoJson", "broken.json", "broken.json:3:1: not valid JSON: "},
        BrokenFile{"ADatabaseHoldingABrokenItem", "holds_broken.json",
                   "holds_broken.json: at /items/0: items/no_base.json: at /baseAmmo: ammunition "
                   "needs a baseAmmo: the base item of its kind RIFLE"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ItemFiles, AmmunitionOfAKindLeadsToItsBaseWhicheverLoadsFirst) {
  Write("items/rounds.json", R"({"type": "ItemAmmo", "name": "Rounds", "weaponType": "RIFLE",
                                 "baseAmmo": "items/rounds.json"})");
  Write("items/box.json", R"({"type": "ItemAmmo", "name": "Box", "weaponType": "RIFLE",
                              "baseAmmo": "items/rounds.json"})");
  // Loading the box first pulls in the rounds, which then refer to themselves while still being
  // loaded. Both pointers must end at the one object that the later Load returns.
  auto& box = Load<ItemAmmo>("items/box.json");
  auto& rounds = Load<ItemAmmo>("items/rounds.json");
  EXPECT_EQ(box.baseAmmo, &rounds);
  EXPECT_EQ(rounds.baseAmmo, &rounds);
}

TEST_F(ItemFiles, TheDatabaseFindsEveryItemByNameAndRebuildsItsMapWhole) {
  Write("items/rope.json", R"({"type": "ItemMaterial", "name": "Rope"})");
  Write("items/tape.json", R"({"type": "ItemMaterial", "name": "Tape"})");
  Write("db.json", R"({"type": "ItemDatabase", "items": ["items/rope.json", "items/tape.json"]})");
  auto& db = Load<ItemDatabase>("db.json");
  db.InitializeDatabase();
  // Tape leaves the list between the two calls. A map that was only added to would still hold two
  // names and find Tape.
  db.items.pop_back();
  db.InitializeDatabase();
  EXPECT_EQ(db.getId.size(), 1u) << "a new map, not one merged with the last";
  EXPECT_EQ(db.Find("Rope"), &Load("items/rope.json"));
  EXPECT_EQ(db.Find("Tape"), nullptr);
}

TEST(ShippedItems, TheDatabaseHoldsEveryKindAndLoadsClean) {
  Engine engine;
  engine.assetsDirectory = std::string(LR_SOURCE_DIR) + "/assets";
  auto& db = *engine.System<AssetDatabase>().Load<ItemDatabase>("item_database.json");
  std::set<ItemType> kinds;
  for (Item* item : db.items) kinds.insert(item->itemType());
  // Eight is the number of rows in the table of classes above, so a kind with no item in the
  // database fails here.
  EXPECT_EQ(kinds.size(), 8u);
  for (auto kind : {Weapon::WeaponType::RIFLE, Weapon::WeaponType::SHOTGUN,
                    Weapon::WeaponType::FLAMETHROWER, Weapon::WeaponType::ROCKETLAUNCHER}) {
    int bases = 0;
    // Ammunition that names itself as its base adds 1, other ammunition of the kind adds 0. Two
    // bases for a kind would fail just as none would.
    for (Item* item : db.items)
      if (auto* ammo = dynamic_cast<ItemAmmo*>(item); ammo && ammo->weaponType == kind)
        bases += ammo->baseAmmo == ammo;
    EXPECT_EQ(bases, 1) << EnumName(kind) << " has one base in the database";
  }
}

// ---- Using items in a world ----

class ItemUse : public armedtest::ArmedWorld {
 protected:
  void SetUp() override {
    ArmedWorld::SetUp();
    Frame();
  }
};

TEST_F(ItemUse, KindsWithoutAUseReportFalseAndChangeNothing) {
  // The items are used straight from their assets without being put in the inventory, so the empty
  // list checked afterwards shows that Use added nothing.
  for (const char* path : {"items/old_photograph.json", "items/scrap_metal.json", "items/cash.json",
                           "items/rifle_rounds.json"}) {
    EXPECT_FALSE(Asset(path).Use()) << path;
  }
  EXPECT_TRUE(inventory->items.empty());
  EXPECT_EQ(player->weapon.Get(), &WeaponAt("Machete"));
}

TEST_F(ItemUse, AHealingItemHealsAndShowsItsEffectEvenAtFullHealth) {
  auto& bandage = Asset<ItemHeal>("items/bandage.json");
  // The scene may already hold effects, so the count is taken first and exactly one more is
  // expected.
  const size_t effects = engine.scene().FindObjectsOfType<ParticleBurst>().size();
  EXPECT_TRUE(bandage.Use()) << "at full health";
  EXPECT_EQ(engine.scene().FindObjectsOfType<ParticleBurst>().size(), effects + 1);

  player->Damage(10);
  EXPECT_TRUE(bandage.Use());
  // This sum holds as long as the bandage restores no more than the 10 points lost, because
  // healing stops at maxHealth.
  EXPECT_EQ(player->health, player->maxHealth - 10 + bandage.HPCount);
}

TEST_F(ItemUse, TheHealingUpgradesAddToWhatAnItemRestores) {
  auto& medkit = Asset<ItemHeal>("items/medkit.json");
  // The maximum is fixed at 40 so that healing from 10 has room for the medkit and the largest
  // bonus; a capped result would hide the bonus.
  player->maxHealth = 40;
  for (const int bonus : {0, 2, 5}) {
    player->healBonus = bonus;
    player->health = 10;
    EXPECT_TRUE(medkit.Use());
    EXPECT_EQ(player->health, 10 + medkit.HPCount + bonus) << "bonus " << bonus;
  }
  // healBonus is still 5 from the last turn of the loop, so even the bonus alone would reach 43
  // without the cap.
  player->health = 38;
  medkit.Use();
  EXPECT_EQ(player->health, 40) << "still no more than the maximum";
}

TEST_F(ItemUse, WeaponAndSpecialItemsSelectTheirTableEntry) {
  EXPECT_TRUE(Asset("items/sledgehammer.json").Use());
  EXPECT_EQ(player->weapon.Get(), &WeaponAt("Sledgehammer"));
  EXPECT_TRUE(Asset("items/grenade.json").Use());
  // The item is an asset, while the weapon it selects is a component in the scene; Use has to find
  // the one from the other.
  EXPECT_EQ(player->special.Get(), Find("Player/Weapons/Grenade").GetComponent<SpecialWeapon>());
  EXPECT_TRUE(manager->specialSelected);
}

TEST_F(ItemUse, AnArmorItemWearsItsSet) {
  EXPECT_TRUE(Asset("items/riot_gear.json").Use());
  EXPECT_EQ(player->armorSet.Get(), Find("Player/Armor/Riot Gear").GetComponent<Armor>());
}

TEST_F(ItemUse, TheRarityPicksItsColourAndOutOfRangeIsWhite) {
  // The four colours all differ, so a wrong index shows. LEGENDARY must pick the last of them,
  // yellow.
  hub->rarityColors = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1), Color(1, 1, 0, 1)};
  auto& riot = Asset("items/riot_gear.json");
  ASSERT_EQ(riot.rarity, Item::ItemRarity::LEGENDARY);
  EXPECT_EQ(riot.GetColor(), Color(1, 1, 0, 1));
  const auto rarity = riot.rarity;
  // 7 lies past the end of the four colours, and GetColor must answer white instead of reading
  // beyond them.
  riot.rarity = static_cast<Item::ItemRarity>(7);
  EXPECT_EQ(riot.GetColor(), Color(1, 1, 1, 1));
  // riot refers to the loaded asset itself, not to a copy, so its rarity is put back.
  riot.rarity = rarity;
}

}  // namespace
