// Quests and their goals: counting through the scene-wide event lists, completing once, the
// items a collect goal takes, the progress lines and the reward.

#include "game/quests/StoryWorld.h"

#include "game/quests/BuyItemGoal.h"
#include "game/quests/CollectItemGoal.h"
#include "game/quests/DefeatEnemyGoal.h"

namespace storytest {
namespace {

class QuestGoalTest : public StoryWorld {
 protected:
  void SetUp() override { Launch(); }

  // A quest of its own (not the story's) made from the test's quest asset, assigned.
  Quest& Assign(const std::string& path) {
    quests.push_back(Quest::CopyOf(*game->System<AssetDatabase>().Load<Quest>(path)));
    quests.back()->isStoryQuest = false;
    quests.back()->AssignQuest();
    return *quests.back();
  }
  void PickUp(const std::string& item) { GlobalEventManager::SendItemPickedUp(&ItemAt(item)); }

  std::vector<std::unique_ptr<Quest>> quests;
};

TEST_F(QuestGoalTest, CollectingThreeCompletesOnTheThirdPickupWhateverItsUnitsAndLogsOnce) {
  Quest& quest = Assign("quests/collect.json");
  Inventory& inventory = *Inventory::instance;
  Item& scrap = ItemAt("items/scrap_metal.json");
  // Pickups of one unit, then of several: each pickup counts once.
  const int units[] = {1, 4, 2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(quest.completed) << "after " << i << " pickups";
    for (int u = 0; u < units[i]; ++u) inventory.Add(scrap, -1);
    PickUp("items/scrap_metal.json");
    EXPECT_EQ(quest.goal->currentAmount, i + 1);
  }
  EXPECT_TRUE(quest.completed);
  EXPECT_TRUE(quest.goal->completed);
  EXPECT_EQ(LogCount("Quest \"Scrap\" completed!"), 1);
  EXPECT_EQ(LogCount("Quest \"Scrap\" assigned!"), 1);
  // The goal took the whole stack of seven units.
  EXPECT_EQ(inventory.IndexOf(scrap), -1);
}

TEST_F(QuestGoalTest, OtherItemsLeaveTheCountAloneAndItemsMatchByName) {
  Quest& quest = Assign("quests/collect.json");
  PickUp("items/cloth.json");
  GlobalEventManager::SendItemPickedUp(nullptr);
  EXPECT_EQ(quest.goal->currentAmount, 0);
  // Another asset of the same name is the same item to the player.
  std::unique_ptr<Asset> twin = CopyAsset(ItemAt("items/scrap_metal.json"));
  GlobalEventManager::SendItemPickedUp(static_cast<Item*>(twin.get()));
  EXPECT_EQ(quest.goal->currentAmount, 1);
}

TEST_F(QuestGoalTest, ACompletedGoalIgnoresLaterEventsAndNeverTakesItemsAgain) {
  Quest& quest = Assign("quests/collect.json");
  Inventory& inventory = *Inventory::instance;
  Item& scrap = ItemAt("items/scrap_metal.json");
  for (int i = 0; i < 3; ++i) PickUp("items/scrap_metal.json");
  ASSERT_TRUE(quest.completed);
  inventory.Add(scrap, -1);
  inventory.Add(scrap, -1);
  for (int i = 0; i < 4; ++i) PickUp("items/scrap_metal.json");
  EXPECT_EQ(LogCount("Quest \"Scrap\" completed!"), 1);
  ASSERT_NE(inventory.IndexOf(scrap), -1);
  EXPECT_EQ(inventory.itemsCount[inventory.IndexOf(scrap)], 2);
  // It still counts, as it still hears the events.
  EXPECT_EQ(quest.goal->currentAmount, 7);
}

TEST_F(QuestGoalTest, ProgressLinesOfTheThreeKinds) {
  Quest& defeat = Assign("quests/defeat.json");
  Quest& collect = Assign("quests/collect.json");
  Quest& buy = Assign("quests/buy.json");
  defeat.goal->requiredAmount = 5;
  KillRunners(2);
  GlobalEventManager::SendEnemyKilled(EnemyType::ZOMBIE_TANK);
  PickUp("items/scrap_metal.json");
  EXPECT_EQ(defeat.goal->GetDescription(), "Runners left: 3");
  EXPECT_EQ(collect.goal->GetDescription(), "Scrap Metal left: 2");
  EXPECT_EQ(buy.goal->GetDescription(), "Buy a Medkit in shop");
}

TEST_F(QuestGoalTest, TwoGoalsOfOneKindCountOneEventInTheOrderOfTheirAssignment) {
  Quest& second = Assign("quests/buy.json");
  Quest& first = Assign("quests/buy.json");
  second.information.name = "Earlier";
  first.information.name = "Later";
  GlobalEventManager::SendItemBuy(&ItemAt("items/medkit.json"));
  EXPECT_TRUE(second.completed);
  EXPECT_TRUE(first.completed);
  std::vector<std::string> completions;
  for (const std::string& line : game->log().lines())
    if (line.find("completed!") != std::string::npos) completions.push_back(line);
  ASSERT_EQ(completions.size(), 2u);
  EXPECT_NE(completions[0].find("Earlier"), std::string::npos);
  EXPECT_NE(completions[1].find("Later"), std::string::npos);
}

TEST_F(QuestGoalTest, AssigningCountsOnACopyAndLeavesTheAuthoredGoalAlone) {
  Quest& asset = *game->System<AssetDatabase>().Load<Quest>("quests/defeat.json");
  Quest& quest = Assign("quests/defeat.json");
  KillRunners(2);
  EXPECT_TRUE(quest.completed);
  EXPECT_NE(quest.goal, asset.goal);
  EXPECT_EQ(asset.goal->currentAmount, 0);
  EXPECT_FALSE(asset.goal->completed);
  EXPECT_FALSE(asset.completed);
}

TEST_F(QuestGoalTest, AGoneQuestsGoalHearsNothing) {
  Assign("quests/defeat.json").information.name = "Gone";
  quests.clear();
  KillRunners(3);  // would reach a destroyed goal
  EXPECT_EQ(LogCount("Quest \"Gone\" completed!"), 0);
}

TEST_F(QuestGoalTest, TheRewardPaysItemsInOrderThenMoneyAndExperience) {
  Quest& quest = Assign("quests/collect.json");
  quest.GiveReward();
  Inventory& inventory = *Inventory::instance;
  ASSERT_EQ(inventory.items.size(), 2u);  // the grenade is a special
  EXPECT_EQ(inventory.items[0]->name, "Medkit");
  EXPECT_EQ(inventory.items[1]->name, "Cloth");
  EXPECT_EQ(inventory.specialsCount.size(), 1u);
  EXPECT_EQ(player->money, 15);
  EXPECT_EQ(player->xp, 5);
  // A card for each item, then the money's and the experience's.
  std::vector<std::string> cards;
  for (auto& card : inventory.preview->items) cards.push_back(card->name->text);
  EXPECT_EQ(cards, (std::vector<std::string>{"Cloth", "Grenade", "15$", "5 XP"}));
}

}  // namespace
}  // namespace storytest
