// Saving and loading across restarts of the game on one store file: the books, the held
// weapon, special and armor set, the money and the level come back exactly; the first run
// keeps the scene's defaults and gets the starting kit; damaged saves load what they can.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "game/combat/ArmedWorld.h"
#include "game/combat/ArmorManager.h"
#include "game/combat/SpecialWeapon.h"
#include "game/items/InventoryText.h"
#include "game/items/ItemDatabase.h"
#include "game/items/SaveManager.h"
#include "support/TestFolder.h"

namespace armedtest {
namespace {

namespace fs = std::filesystem;

// Plays several runs of the game against one store file: Launch throws the old engine away and
// builds a new one, so whatever a test finds afterwards has passed through the file. Tests either
// save from a running game and launch again, or write keys with Store before the first launch. The
// armor hooks, the item database and the folder belong to the fixture and outlive each launch.
class SaveManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The hooks are static and are set before any launch, so the first load already goes through
    // them. An id outside 0 to 2 is refused and leaves worn as it was.
    SaveManager::wornArmorId = [this] { return worn; };
    SaveManager::restoreArmor = [this](int id) {
      if (id < 0 || id > 2) return false;
      worn = id;
      return true;
    };
  }
  void TearDown() override {
    // The hooks capture this fixture, so they must not stay behind for the next test.
    SaveManager::wornArmorId = nullptr;
    SaveManager::restoreArmor = nullptr;
    GlobalEventManager::OnEnemyKilled.RemoveAllListeners();
  }

  // One launch of the game on the test's store, up to its first frame: the armed world with
  // a save manager, a starting kit of a sledgehammer and a medkit, 25 money in the scene and
  // a level-up button. Its armor manager is left out, so that the stand-in `worn` is the
  // save's armor, unless `realArmor` keeps it.
  void Launch() {
    // Assigning the new engine alone would build it while the old one still lived; the reset ends
    // the old run first, with its store on the same file.
    game.reset();
    game = std::make_unique<Engine>();
    game->assetsDirectory = std::string(LR_SOURCE_DIR) + "/assets";
    // Put in place before the scene loads, so that everything in this run reads and writes the
    // test's file.
    game->SetSystem(std::make_unique<KeyValueStore>(StorePath()));
    // Parsed anew for each launch, so the edits below start from the plain scene and do not pile
    // up. They reach components by index, so they depend on the order of the components in
    // kArmedWorld.
    Json world = Json::parse(kArmedWorld);
    for (Json& object : world["objects"]) {
      const std::string name = object["name"];
      if (name == "Hub") object["components"][0]["levelUpButton"] = "Canvas/Level Up Button";
      // The hub's reference goes along with the Armor object removed below, or it would name
      // something the scene does not have.
      if (name == "Hub" && !realArmor) object["components"][0].erase("armorManager");
      if (name == "Player" && !realArmor)
        object["children"].erase(
            std::remove_if(object["children"].begin(), object["children"].end(),
                           [](const Json& c) { return c["name"] == "Armor"; }),
            object["children"].end());
      if (name == "Inventory") {
        object["components"].push_back({{"type", "SaveManager"}});
        object["components"].push_back({{"type", "StartingKit"},
                                        {"items", {"items/sledgehammer.json", "items/medkit.json"}},
                                        {"counts", {-1, -1}}});
      }
      if (name == "Player") object["components"][2]["money"] = 25;
      if (name == "Canvas")
        object["children"].push_back(
            {{"name", "Level Up Button"},
             {"active", false},
             {"components", {{{"type", "RectTransform"}}, {{"type", "Button"}}}}});
    }
    LoadSceneJson(*game, world, "armed.json");
    // The database outlives the engine, but its items do not: the pointers of the last run must go
    // before this run's assets are entered. A saved name is found only if its item is in this
    // list.
    database.items.clear();
    for (const char* path :
         {"items/medkit.json", "items/cloth.json", "items/scrap_metal.json", "items/machete.json",
          "items/sledgehammer.json", "items/rifle_rounds.json", "items/shotgun_shells.json",
          "items/grenade.json", "items/leather_jacket.json"})
      database.items.push_back(&Asset(path));
    // Must be set between loading the scene and the first frame, as the save is read in that frame
    // and needs the database to turn names into items.
    SaveManager::instance->itemDatabase = &database;
    game->Frame(1 / 60.f);
  }
  // Keys written straight into the store, as an older game or a damaged file left them.
  void Store(const std::vector<std::pair<std::string, int>>& ints, const std::string* text) {
    KeyValueStore store(StorePath());
    for (auto& [key, value] : ints) store.SetInt(key, value);
    if (text) store.SetString("inventorySave", *text);
    ASSERT_TRUE(store.Save());
  }

  std::string StorePath() const { return (folder.path / "store.db").string(); }
  // Asks the engine now running, so the result is good only until the next Launch.
  Item& Asset(const std::string& path) { return *game->System<AssetDatabase>().Load<Item>(path); }
  GameObject& Find(const std::string& path) { return *game->scene().Find(path); }
  Player& ThePlayer() { return *GameManager::instance->player; }
  WeaponManager& Manager() { return *GameManager::instance->weaponManager; }
  Inventory& Books() { return *Inventory::instance; }
  // The books in the form they are saved in, one "name|count/" record after another, which lets a
  // test compare all of them at once.
  std::string Text() { return InventoryText::Write(Books()); }
  Weapon* Held() { return ThePlayer().weapon.Get(); }
  // Money, level, experience and level points.
  std::array<int, 4> Progress() {
    return {ThePlayer().money, ThePlayer().level, ThePlayer().xp,
            ThePlayer().upgrades->levelPoints};
  }
  bool Drawn() { return ThePlayer().controller->weaponReady; }
  KeyValueStore& TheStore() { return game->System<KeyValueStore>(); }

  // The order of these members matters: they are destroyed from the last to the first, so the game
  // goes before the database it points to and before the folder that holds its open store.
  support::TestFolder folder{"saves"};
  ItemDatabase database;
  std::unique_ptr<Engine> game;
  int worn = 0;
  // Read by Launch, so it has to be set before the call.
  bool realArmor = false;
};

TEST_F(SaveManagerTest, TheFirstRunKeepsTheSceneAndGivesTheKit) {
  Launch();
  EXPECT_TRUE(SaveManager::instance->firstRun());
  EXPECT_EQ(Held()->name(), "Machete");
  EXPECT_TRUE(Drawn()) << "the weapon is drawn after start-up";
  EXPECT_EQ(ThePlayer().money, 25);
  // The kit's counts of -1 give one unit each, and the machete in hand is not listed.
  EXPECT_EQ(Text(), "Sledgehammer|1/Medkit|1/");
  EXPECT_FALSE(TheStore().HasKey("inventorySave")) << "loading alone saves nothing";
}

TEST_F(SaveManagerTest, EverythingComesBackAfterARestart) {
  Launch();
  Books().Add(Asset("items/medkit.json"), -1);
  Books().Add(Asset("items/machete.json"), -1);
  Books().Add(Asset("items/rifle_rounds.json"), 45);
  // No rounds, but the kind becomes known; its record with a zero has to survive the restart too.
  Books().Add(Asset("items/shotgun_shells.json"), 0);
  Books().Add(Asset("items/grenade.json"), 2);
  // With the sledgehammer out of the list, only the saved weapon place can bring it back.
  Books().Remove(Asset("items/sledgehammer.json"));
  ASSERT_TRUE(Manager().SelectWeapon(2));  // the machete held goes back to the list
  Manager().SelectSpecial(1);
  worn = 2;
  ThePlayer().money = 77;
  ThePlayer().level = 3;
  ThePlayer().xp = 12;
  ThePlayer().upgrades->levelPoints = 2;
  const std::string text = Text();
  ASSERT_EQ(text, "Medkit|2/Machete|1/Machete|1/Rifle Rounds|45/Shotgun Shells|0/Grenade|2/");
  SaveManager::instance->SaveInventory();

  // Cleared so that the 2 expected below can come only from the store.
  worn = 0;
  Launch();
  EXPECT_FALSE(SaveManager::instance->firstRun());
  EXPECT_EQ(Text(), text) << "no kit, and the scene's machete is not added to the two saved";
  EXPECT_EQ(Held()->name(), "Sledgehammer");
  EXPECT_TRUE(Drawn());
  EXPECT_EQ(ThePlayer().special->name(), "Grenade");
  EXPECT_EQ(worn, 2);
  EXPECT_EQ(Progress(), (std::array{77, 3, 12, 2}));
  EXPECT_TRUE(Find("Canvas/Level Up Button").activeSelf()) << "points are left to spend";

  // And again: a save of what was loaded is the same save.
  SaveManager::instance->SaveInventory();
  // The second round catches drift: if loading added so much as one machete, the text would now be
  // longer than the first.
  Launch();
  EXPECT_EQ(Text(), text);
  EXPECT_EQ(Held()->name(), "Sledgehammer");
}

TEST_F(SaveManagerTest, AnEmptySavedTextIsNoFirstRun) {
  Launch();
  // Puts the machete from the hand back into the list, where the loop below can remove it.
  Manager().DeselectCurrent();
  for (const char* path : {"items/machete.json", "items/sledgehammer.json", "items/medkit.json"})
    Books().Remove(Asset(path));
  ThePlayer().money = 40;
  SaveManager::instance->SaveInventory();
  // The default tells a missing key from one holding an empty text; a first run is known by the
  // missing key, not by empty books.
  ASSERT_EQ(TheStore().GetString("inventorySave", "absent"), "");

  Launch();
  EXPECT_FALSE(SaveManager::instance->firstRun());
  EXPECT_EQ(Text(), "") << "no kit";
  EXPECT_EQ(Held()->name(), "Unarmed") << "not the scene's machete";
  EXPECT_EQ(ThePlayer().money, 40);
  EXPECT_FALSE(Find("Canvas/Level Up Button").activeSelf());
}

// Absent progress keys fall back to level 1 with no experience and no points, while the 9 money
// that was saved replaces the scene's 25.
TEST_F(SaveManagerTest, ASaveFromBeforeTheProgressKeysLoadsAsBefore) {
  const std::string text = "Medkit|1/";
  Store({{"currentWeapon", 2}, {"currentSpecial", 1}, {"currentArmor", 1}, {"money", 9}}, &text);
  Launch();
  EXPECT_EQ(Text(), "Medkit|1/");
  EXPECT_EQ(Held()->name(), "Sledgehammer");
  EXPECT_EQ(ThePlayer().special->name(), "Grenade");
  EXPECT_EQ(worn, 1);
  EXPECT_EQ(Progress(), (std::array{9, 1, 0, 0}));
}

// Each fault costs only its own record or key. Records are numbered from 1 and bad ones count:
// Pistol is 2, Cloth 3, Scrap Metal 4, and the sound grenade record after them still loads. Cloth
// and Scrap Metal are in the database, so theirs are faults of the count and not of the name.
TEST_F(SaveManagerTest, DamagedKeysLoadWhatTheyCanAndSayWhere) {
  const std::string text = "Medkit|2/Pistol|1/Cloth/Scrap Metal|x/Grenade|3/";
  Store({{"currentWeapon", 9}, {"currentSpecial", -1}, {"currentArmor", 5}, {"level", 0}}, &text);
  Launch();
  EXPECT_EQ(Text(), "Medkit|2/Grenade|3/");
  // Place 9 falls back to empty hands, yet the player still ends up ready, as after any other
  // start.
  EXPECT_EQ(Held()->name(), "Unarmed");
  EXPECT_EQ(ThePlayer().special->name(), "No Special");
  EXPECT_EQ(worn, 0);
  EXPECT_EQ(ThePlayer().level, 1);
  EXPECT_TRUE(Drawn());
  const std::string where = StorePath() + ": ";
  for (const std::string line :
       {"inventorySave record 2 'Pistol|1': no item of that name; skipped",
        "inventorySave record 3 'Cloth': no count; skipped",
        "inventorySave record 4 'Scrap Metal|x': the count is no whole number",
        "currentWeapon 9 is no place in the weapon table; holding nothing",
        "currentSpecial -1 is no place in the specials table; holding none",
        "currentArmor 5 is no place in the armor table; wearing none",
        "level 0 is below 1; kept 1"})
    EXPECT_TRUE(game->log().Contains(where + line)) << line;
}

TEST_F(SaveManagerTest, ASaveThatChangesNothingWritesNothing) {
  Launch();
  // The first save after a first run does write, since the kit is not in the store yet; the
  // comparison starts after it.
  SaveManager::instance->SaveInventory();
  const uint64_t saves = TheStore().savesWritten();
  auto stamp = [&] {
    std::vector<std::pair<uintmax_t, fs::file_time_type>> files;
    // The store may write to its log beside the main file and leave that one untouched, so both
    // are looked at, if they exist.
    for (const char* suffix : {"", "-wal"}) {
      const fs::path file = StorePath() + suffix;
      if (fs::exists(file)) files.emplace_back(fs::file_size(file), fs::last_write_time(file));
    }
    return files;
  };
  const auto before = stamp();
  SaveManager::instance->SaveInventory();
  EXPECT_EQ(TheStore().savesWritten(), saves);
  EXPECT_EQ(stamp(), before);

  ThePlayer().money += 1;
  SaveManager::instance->SaveInventory();
  EXPECT_EQ(TheStore().savesWritten(), saves + 1);
}

TEST_F(SaveManagerTest, GoingToTheBackgroundAndQuittingSave) {
  Launch();
  // Opens the file a second time and so sees what was written, not what the running game holds in
  // memory; -1 stands for no value.
  auto onDisk = [&] { return KeyValueStore(StorePath()).GetInt("money", -1); };
  ThePlayer().money = 12;
  game->SendApplicationPause(true);
  EXPECT_EQ(onDisk(), 12);
  // Changed before the return to the foreground, so that a save made there would show as 13
  // instead of 12.
  ThePlayer().money = 13;
  game->SendApplicationPause(false);
  EXPECT_EQ(onDisk(), 12) << "coming back saves nothing";
  game->scene().SendApplicationQuit();
  EXPECT_EQ(onDisk(), 13);
}

// A save before the load would write the empty books over the player's.
TEST_F(SaveManagerTest, NothingIsSavedBeforeTheLoad) {
  const std::string text = "Medkit|1/";
  Store({{"money", 5}}, &text);
  // Built by hand because Launch would run the first frame and with it the load. Here no frame
  // runs, and neither a direct save nor quitting may touch the stored keys.
  game = std::make_unique<Engine>();
  game->assetsDirectory = std::string(LR_SOURCE_DIR) + "/assets";
  game->SetSystem(std::make_unique<KeyValueStore>(StorePath()));
  LoadSceneJson(*game, Json::parse(kArmedWorld), "armed.json");
  Find("Inventory").AddComponent<SaveManager>();
  SaveManager::instance->SaveInventory();
  game->scene().SendApplicationQuit();
  KeyValueStore store(StorePath());
  EXPECT_EQ(store.GetString("inventorySave"), "Medkit|1/");
  EXPECT_EQ(store.GetInt("money"), 5);
}

TEST_F(SaveManagerTest, TheWornArmorSetComesBackWithoutACopyOfItsItem) {
  realArmor = true;
  Launch();
  ArmorManager& armor = *GameManager::instance->armorManager;
  auto& riot = Asset("items/riot_gear.json");
  Books().Add(riot, -1);
  ASSERT_TRUE(riot.Use());
  Books().Remove(riot);  // as the inventory slot does once the set is on
  SaveManager::instance->SaveInventory();
  // The test leaves worn alone, so this 2 is the real armor manager's set.
  EXPECT_EQ(TheStore().GetInt("currentArmor", -1), 2);

  Launch();
  ArmorManager& again = *GameManager::instance->armorManager;
  EXPECT_NE(&again, &armor);
  EXPECT_EQ(again.currentArmorId(), 2);
  EXPECT_TRUE(Find("Player/graphics/Helmet").activeSelf());
  // The first launch's item went with its engine: ask for this launch's.
  EXPECT_EQ(Books().IndexOf(Asset("items/riot_gear.json")), -1) << "worn, so in no book";
}

}  // namespace
}  // namespace armedtest
