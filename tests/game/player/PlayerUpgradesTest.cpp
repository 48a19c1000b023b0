// The upgrade table: stored unlocks applied at start, what may be bought, what each upgrade
// does to the player, and the keys it leaves in the store.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/KeyValueStore.h"
#include "game/player/Player.h"

using UpgradeType = PlayerUpgrades::UpgradeType;

namespace {

// The tests load a world with nothing but a player, whose upgrade table reads its unlocks from the
// key-value store and applies them to the player's numbers. An unlock made in play takes the other
// direction: it is checked against points and requirement, applied, and written to the store under
// its name. Stored values must therefore be in place before the scene loads. Most tests use the
// engine's own store, while the restart test puts one backed by a file in its place.
const char* kWorld = R"({"objects": [{"name": "Player", "components": [{"type": "Player"}]}]})";

// The reference points into the engine's scene, so it is good only as long as that engine lives.
Player& LoadPlayer(engine::Engine& engine) {
  engine::LoadSceneJson(engine, engine::Json::parse(kWorld), "world.json");
  return *engine.scene().Find("Player")->GetComponent<Player>();
}

class PlayerUpgradesTest : public testing::Test {
 protected:
  // Writes the given keys first and loads the player afterwards, because the table takes its
  // unlocks from the store at the start. Without arguments the player begins with nothing
  // unlocked.
  Player& Start(std::initializer_list<std::pair<const char*, int>> stored = {}) {
    for (auto& [key, value] : stored) engine::Store().SetInt(key, value);
    Player& p = LoadPlayer(engine);
    engine.Frame(1 / 60.f);
    return p;
  }
  engine::Engine engine;
};

TEST_F(PlayerUpgradesTest, AFreshStoreUnlocksNothing) {
  Player& player = Start();
  PlayerUpgrades& upgrades = *player.upgrades;
  // The table holds an entry for every upgrade from the start, the locked ones as false, rather
  // than gaining entries as they are unlocked.
  EXPECT_EQ(upgrades.unlockedUpgrades.size(), 33u);
  for (auto& [type, unlocked] : upgrades.unlockedUpgrades)
    EXPECT_FALSE(unlocked) << PlayerUpgrades::KeyOf(type);
  EXPECT_EQ(upgrades.levelPoints, 0);
  EXPECT_EQ(upgrades.player, &player);
  EXPECT_EQ(player.maxHealth, 10);
  EXPECT_EQ(player.health, 10);
  EXPECT_FLOAT_EQ(player.regenerationRate, 5);
  EXPECT_EQ(player.meleeDamage, 1);
  EXPECT_EQ(player.rangeDamage, 1);
  EXPECT_EQ(player.armor, 0);
}

TEST_F(PlayerUpgradesTest, StoredHealthUpgradesCountInTheStartingHealth) {
  Player& player = Start({{"Health_1", 1}, {"Health_2", 1}});
  // Each of the two adds 5 to the base of 10, and the second also takes one second off the
  // regeneration interval of 5.
  EXPECT_EQ(player.maxHealth, 20);
  // Stored upgrades are applied before the starting health is set, so the player begins at the
  // raised maximum. An upgrade bought in play leaves health alone.
  EXPECT_EQ(player.health, 20);
  EXPECT_FLOAT_EQ(player.regenerationRate, 4);
  EXPECT_TRUE(player.upgrades->IsUpgradeUnlocked(UpgradeType::Health_2));
  EXPECT_FALSE(player.upgrades->IsUpgradeUnlocked(UpgradeType::Health_3));
}

TEST_F(PlayerUpgradesTest, OnlyAStoredOneCountsAsUnlocked) {
  // Only the exact value 1 means unlocked: 2 and -1 are both read as locked and change none of the
  // player's numbers, while the valid key beside them still works.
  Player& player = Start({{"Health_1", 2}, {"Armor_1", -1}, {"Melee_1", 1}});
  EXPECT_FALSE(player.upgrades->IsUpgradeUnlocked(UpgradeType::Health_1));
  EXPECT_FALSE(player.upgrades->IsUpgradeUnlocked(UpgradeType::Armor_1));
  EXPECT_TRUE(player.upgrades->IsUpgradeUnlocked(UpgradeType::Melee_1));
  EXPECT_EQ(player.maxHealth, 10);
  EXPECT_EQ(player.armor, 0);
  EXPECT_EQ(player.meleeDamage, 2);
}

// The points at hand, the upgrades already unlocked, the one asked for and the expected answer.
struct CanUnlockCase {
  int points;
  std::initializer_list<UpgradeType> unlocked;
  UpgradeType asked;
  bool expected;
};

TEST_F(PlayerUpgradesTest, CanUnlockNeedsAPointTheRequirementAndNotHavingItYet) {
  const CanUnlockCase cases[] = {
      {1, {}, UpgradeType::Melee_2, false},
      {1, {UpgradeType::Melee_1}, UpgradeType::Melee_2, true},
      {0, {}, UpgradeType::Melee_1, false},
      {-1, {}, UpgradeType::Melee_1, false},
      {1, {}, UpgradeType::Melee_1, true},
      {5, {UpgradeType::Melee_1}, UpgradeType::Melee_1, false},
      {1, {UpgradeType::Range_1}, UpgradeType::Ricochet_1, true},
      {1, {UpgradeType::Health_1}, UpgradeType::Heal_2, false},
  };
  Player& player = Start();
  for (const CanUnlockCase& c : cases) {
    // A fresh table for each case, so that unlocks from one do not carry over into the next.
    PlayerUpgrades upgrades(player);
    upgrades.levelPoints = c.points;
    // Set straight in the table, which costs no point, checks no requirement and writes nothing to
    // the store.
    for (UpgradeType t : c.unlocked) upgrades.unlockedUpgrades[t] = true;
    EXPECT_EQ(upgrades.CanUnlock(c.asked), c.expected)
        << PlayerUpgrades::KeyOf(c.asked) << " with " << c.points << " points";
  }
}

TEST_F(PlayerUpgradesTest, ChancesAreSetAndDamageIsAdded) {
  Player& player = Start();
  PlayerUpgrades& upgrades = *player.upgrades;
  // Exactly one point for each of the seven unlocks below, so the count ends at 0.
  upgrades.levelPoints = 7;
  // The order matters: each upgrade comes after the one it requires, such as Melee_1 before
  // Melee_2, or it would be refused.
  for (UpgradeType t :
       {UpgradeType::Range_1, UpgradeType::Ammo_1, UpgradeType::Ammo_2, UpgradeType::Ricochet_1,
        UpgradeType::Melee_1, UpgradeType::Melee_2, UpgradeType::Melee_3})
    EXPECT_TRUE(upgrades.TryUnlockUpgrade(t)) << PlayerUpgrades::KeyOf(t);
  // The second ammo upgrade replaces the chance set by the first instead of adding to it.
  EXPECT_FLOAT_EQ(player.ammoSaveChance, 0.3f);
  EXPECT_FLOAT_EQ(player.ricochetChance, 0.2f);
  // Damage does add up: the base of 1 plus 6 from the three melee upgrades together.
  EXPECT_EQ(player.meleeDamage, 7);
  EXPECT_EQ(player.rangeDamage, 2);
  EXPECT_EQ(upgrades.levelPoints, 0);
}

TEST_F(PlayerUpgradesTest, UnlockingStoresTheMembersNameAndLeavesHealthAsItIs) {
  Player& player = Start();
  PlayerUpgrades& upgrades = *player.upgrades;
  upgrades.levelPoints = 1;
  EXPECT_TRUE(upgrades.TryUnlockUpgrade(UpgradeType::Health_1));
  // The key is the enum member's own name, so renaming a member would lose the unlocks players
  // have already stored.
  EXPECT_EQ(engine::Store().GetInt("Health_1"), 1);
  EXPECT_EQ(player.maxHealth, 15);
  EXPECT_EQ(player.health, 10);  // regeneration fills the difference

  EXPECT_FALSE(upgrades.TryUnlockUpgrade(UpgradeType::Health_3));  // needs Health_2
  // A refused unlock leaves no trace in the store, and the points stay as they were.
  EXPECT_FALSE(engine::Store().HasKey("Health_3"));
  EXPECT_EQ(upgrades.levelPoints, 0);
}

TEST_F(PlayerUpgradesTest, RequirementsAndDescriptions) {
  Player& player = Start();
  const PlayerUpgrades& upgrades = *player.upgrades;
  // A value beyond the enum's members. The lookups have to answer it as they answer None, without
  // failing.
  const auto outside = static_cast<UpgradeType>(99);
  const std::pair<UpgradeType, UpgradeType> requirements[] = {
      {UpgradeType::Health_1, UpgradeType::None},
      {UpgradeType::Health_3, UpgradeType::Health_2},
      {UpgradeType::Poison_1, UpgradeType::Melee_1},
      {UpgradeType::Armor_3, UpgradeType::Armor_2},
      {UpgradeType::Crafting_medkit, UpgradeType::None},
      {outside, UpgradeType::None},
  };
  for (auto& [type, requirement] : requirements)
    EXPECT_EQ(upgrades.GetUpgradeRequirement(type), requirement) << PlayerUpgrades::KeyOf(type);

  // Upgrades without a text of their own, such as Regeneration_1, get the same prompt as None.
  const std::pair<UpgradeType, const char*> descriptions[] = {
      {UpgradeType::None, "Select ability to upgrade"},
      {UpgradeType::Health_2, "+5 health, +1 regeneration"},
      {UpgradeType::Ammo_1, "There is a chance not to spend ammo when fired"},
      {UpgradeType::Climbing_3, "Ability to climb very high buildings"},
      {UpgradeType::Regeneration_1, "Select ability to upgrade"},
      {UpgradeType::Crafting_grenade, "Select ability to upgrade"},
      {outside, "Select ability to upgrade"},
  };
  for (auto& [type, text] : descriptions)
    EXPECT_EQ(upgrades.GetUpgradeDescription(type), text) << PlayerUpgrades::KeyOf(type);
}

TEST(PlayerUpgradesRestart, UnlocksSurviveARestartOnceTheStoreIsSaved) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // store.
  auto dir =
      std::filesystem::temp_directory_path() / ("ledgerunner-upgrades-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "store.db").string();
  {
    engine::Engine engine;
    // The store is swapped before the player loads, so that both the reading of old unlocks and
    // the writing of new ones go to the file.
    engine.SetSystem(std::make_unique<engine::KeyValueStore>(path));
    Player& player = LoadPlayer(engine);
    player.upgrades->levelPoints = 2;
    player.upgrades->TryUnlockUpgrade(UpgradeType::Armor_1);
    player.upgrades->TryUnlockUpgrade(UpgradeType::Crafting_supershotgun);
    // Saved explicitly while the engine still exists; the second engine then knows only what is in
    // the file.
    engine::Store().Save();
  }
  {
    // The first engine and its store are gone by now, as their scope has closed, so this one
    // starts out as a restarted game would.
    engine::Engine engine;
    engine.SetSystem(std::make_unique<engine::KeyValueStore>(path));
    Player& player = LoadPlayer(engine);
    // The stored unlock is applied to the player again, not merely remembered as unlocked.
    EXPECT_EQ(player.armor, 1);
    EXPECT_TRUE(player.upgrades->IsUpgradeUnlocked(UpgradeType::Crafting_supershotgun));
    EXPECT_EQ(player.upgrades->levelPoints, 0);  // points are not kept
    EXPECT_EQ(engine::Store().GetInt("Crafting_supershotgun"), 1);
  }
  // Both engines have been destroyed by this point, so no store still uses the file being removed.
  std::filesystem::remove_all(dir);
}

}  // namespace
