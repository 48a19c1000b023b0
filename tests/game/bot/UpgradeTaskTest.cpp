#include "game/bot/UpgradeTask.h"

#include <gtest/gtest.h>

#include "ScreenWorld.h"
#include "game/ui/upgrades/UpgradeTreeUI.h"

namespace {

using UpgradeType = PlayerUpgrades::UpgradeType;

struct Points {
  int points;
  std::vector<UpgradeType> priority;
  std::vector<UpgradeType> unlocked;
};

class UpgradeTaskTest : public ScreenWorld, public ::testing::WithParamInterface<Points> {
 protected:
  PlayerUpgrades& upgrades() { return *player().upgrades; }
  bool TreeShown() { return GameManager::instance->upgradeUI->ui->gameObject().activeSelf(); }
};

TEST_P(UpgradeTaskTest, SpendsTheWaitingPointsAlongItsPriority) {
  const Points c = GetParam();
  // Levels won as a kill pays them: the level-up button shows.
  for (int i = 0; i < c.points; ++i) player().LevelUp();
  ASSERT_EQ(upgrades().levelPoints, c.points);

  UpgradeTask task = c.priority.empty() ? UpgradeTask() : UpgradeTask(c.priority);
  EXPECT_EQ(task.HasWork(), !c.unlocked.empty());
  Run(task);
  EXPECT_FALSE(task.gaveUp());
  EXPECT_EQ(task.spent(), static_cast<int>(c.unlocked.size()));
  for (UpgradeType type : c.unlocked)
    EXPECT_TRUE(upgrades().IsUpgradeUnlocked(type)) << static_cast<int>(type);
  EXPECT_EQ(upgrades().levelPoints, c.points - static_cast<int>(c.unlocked.size()));
  EXPECT_FALSE(task.HasWork());
  EXPECT_FALSE(TreeShown());
  EXPECT_FALSE(Pause::paused);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, UpgradeTaskTest,
    ::testing::Values(
        // Health on the first page, melee on the second: a swipe between them.
        Points{3, {}, {UpgradeType::Health_1, UpgradeType::Melee_1, UpgradeType::Health_2}},
        // The third page and back to the first.
        Points{2,
               {UpgradeType::Running_1, UpgradeType::Armor_1},
               {UpgradeType::Running_1, UpgradeType::Armor_1}},
        // Nothing it wants can be bought: the point waits and the tree closes.
        Points{1, {UpgradeType::Health_2}, {}}));

}  // namespace
