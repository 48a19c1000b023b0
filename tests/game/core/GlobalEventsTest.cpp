// The scene-wide event lists and the table of zombie names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/Reflection.h"
#include "game/core/GlobalEnemyManager.h"
#include "game/core/GlobalEventManager.h"

using EnemyType = GlobalEnemyManager::EnemyType;

namespace {

// Listeners are added to the event lists, events are sent through the Send functions, and what was
// heard is compared in order. The lists are static and outlast a test, so TearDown empties all
// three; a listener left behind would refer to local variables that no longer exist. The table of
// names keeps no such state, so its test needs no fixture.
class GlobalEventsTest : public testing::Test {
 protected:
  void TearDown() override {
    GlobalEventManager::OnEnemyKilled.RemoveAllListeners();
    GlobalEventManager::OnItemPickedUp.RemoveAllListeners();
    GlobalEventManager::OnItemBuy.RemoveAllListeners();
  }
};

TEST_F(GlobalEventsTest, RaisingWithoutListenersDoesNothing) {
  // There is nothing to compare: the test passes if the calls return, with a null item too.
  GlobalEventManager::SendEnemyKilled(EnemyType::ZOMBIE_TANK);
  GlobalEventManager::SendItemPickedUp(nullptr);
  GlobalEventManager::SendItemBuy(nullptr);
}

TEST_F(GlobalEventsTest, GoalsHearInTheOrderTheyWereAssignedCountingBeforeChecking) {
  std::vector<std::string> heard;
  auto assignGoal = [&](std::string goal, EnemyType required) {
    // The goal and its required kind are captured by value because they end with the call to
    // assignGoal, while heard lives as long as the test.
    GlobalEventManager::OnEnemyKilled.AddListener([&heard, goal, required](EnemyType killed) {
      if (killed == required) heard.push_back(goal + " counts");
    });
    GlobalEventManager::OnEnemyKilled.AddListener(
        [&heard, goal](EnemyType) { heard.push_back(goal + " checks"); });
  };
  assignGoal("first", EnemyType::ZOMBIE_RUNNER);
  assignGoal("second", EnemyType::ZOMBIE_BOMBER);

  // The bomber does not match the first goal's runner, so that goal only checks. The second goal
  // counts and then checks, so its check already includes this kill.
  GlobalEventManager::SendEnemyKilled(EnemyType::ZOMBIE_BOMBER);
  EXPECT_EQ(heard, (std::vector<std::string>{"first checks", "second counts", "second checks"}));
}

TEST_F(GlobalEventsTest, ItemEventsCarryTheItem) {
  int token = 0;
  // Only the address matters: the listeners store the pointer and the test compares it.
  Item* item = reinterpret_cast<Item*>(&token);  // never looked into
  std::vector<Item*> picked, bought;
  GlobalEventManager::OnItemPickedUp.AddListener([&](Item* i) { picked.push_back(i); });
  GlobalEventManager::OnItemBuy.AddListener([&](Item* i) { bought.push_back(i); });
  GlobalEventManager::SendItemPickedUp(item);
  EXPECT_EQ(picked, std::vector<Item*>{item});
  // The pickup must not reach the purchase list, which is separate.
  EXPECT_TRUE(bought.empty());
  GlobalEventManager::SendItemBuy(item);
  EXPECT_EQ(bought, std::vector<Item*>{item});
}

TEST(GlobalEnemyManagerTest, NamesEveryKind) {
  const std::pair<EnemyType, const char*> rows[] = {
      {EnemyType::ZOMBIE_COMMON, "Zombie"},
      {EnemyType::ZOMBIE_RUNNER, "Runner"},
      {EnemyType::ZOMBIE_TANK, "Tank"},
      {EnemyType::ZOMBIE_BERSERK, "Berserk"},
      {EnemyType::ZOMBIE_POLICEMAN, "Policeman"},
      {EnemyType::ZOMBIE_PHANTOM, "Phantom"},
      {EnemyType::ZOMBIE_MUTANT, "Mutant"},
      {EnemyType::ZOMBIE_ZERO_THREE, "Object 03"},
      {EnemyType::ZOMBIE_DESTROYER, "Infected destroyer"},
      {EnemyType::ZOMBIE_BOMBER, "Bomber"},
  };
  // Ten entries here and ten different kinds found below together rule out a name for a kind not
  // listed.
  EXPECT_EQ(GlobalEnemyManager::EnemyNames.size(), 10u);
  int value = 0;
  for (auto& [type, name] : rows) {
    // The rows follow the enum from 0, so ZOMBIE_ZERO_THREE, the eighth, must be 7. Inserting or
    // reordering a member fails here.
    EXPECT_EQ(static_cast<int>(type), value++);
    EXPECT_EQ(GlobalEnemyManager::EnemyNames.at(type), name);
  }
  // Authored data names the kinds by their members.
  EXPECT_EQ(engine::EnumName(EnemyType::ZOMBIE_ZERO_THREE), "ZOMBIE_ZERO_THREE");
}

}  // namespace
