#include "game/bot/ShopTask.h"

#include <gtest/gtest.h>

#include "ScreenWorld.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/ui/ModalScreen.h"
#include "game/economy/Deal.h"
#include "game/economy/ShopManager.h"
#include "game/economy/ShopUI.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestGoal.h"
#include "game/quests/StoryQuestManager.h"

namespace {

class ShopTaskTest : public ScreenWorld {
 protected:
  ShopManager& Shop(const char* name) {
    return *engine.scene().Find(name)->GetComponent<ShopManager>();
  }
  // A few steps in front of the counter, so that the task has to walk in.
  void StandBefore(ShopManager& shop) {
    player().transform().SetPosition(shop.transform().TransformPoint({0, 0.05f, 5.5f}));
    engine::Physics::SyncTransforms();
    Seconds(0.2);
  }
  int Price(const std::string& deal) { return Load<Deal>(deal).price; }
  bool ScreenShown() { return GameManager::instance->shopUI->ui->isShown(); }
};

class ShopTaskForTheMedkit : public ShopTaskTest {
 protected:
  ShopTaskForTheMedkit() { storyQuest = 2; }  // "The Trader's Medkit"
};

TEST_F(ShopTaskForTheMedkit, WalksInBuysTheStorysMedkitAndHealingAndCloses) {
  ShopManager& store = Shop("Shop North");
  StandBefore(store);
  ASSERT_FALSE(ScreenShown());
  const int money = player().money;
  const int medkits = Units("Medkit");
  ShopTask task;  // the nearest counter is the general store
  EXPECT_TRUE(ShopTask::HasWork(store));

  Run(task);
  EXPECT_FALSE(task.gaveUp());
  EXPECT_EQ(Units("Medkit"), medkits + 1);
  Quest* quest = GameManager::instance->story->current();
  ASSERT_NE(quest, nullptr);
  EXPECT_TRUE(quest->goal->completed) << "the purchase counts for the story";
  // With two medkits carried it also tops its healing up to four units with a bandage.
  EXPECT_EQ(Units("Bandage"), 1);
  EXPECT_EQ(player().money, money - Price("deals/medkit.json") - Price("deals/bandage.json"));
  EXPECT_EQ(task.bought(), 2);
  EXPECT_FALSE(ShopTask::HasWork(store)) << "nothing left it needs or can pay for";
  EXPECT_FALSE(ScreenShown());
  EXPECT_FALSE(Pause::paused);
}

TEST_F(ShopTaskTest, SellsASpareArmorSetAndKeepsTheRest) {
  ShopManager& armory = Shop("Shop South");
  StandBefore(armory);
  auto& jacket = Load("items/leather_jacket.json");  // the one worn is the same set
  Inventory::instance->Add(jacket, -1);
  Inventory::instance->Add(Load("items/cloth.json"), -1);  // the story collects cloth
  const int money = player().money;
  ShopTask task(&armory);

  Run(task);
  EXPECT_FALSE(task.gaveUp());
  EXPECT_EQ(Units("Leather Jacket"), 0);
  EXPECT_EQ(Units("Cloth"), 1);
  EXPECT_EQ(task.sold(), 1);
  // The jacket paid for two of the armory's medkits, which top its healing up to four units,
  // and nothing else there is worth the rest.
  EXPECT_EQ(Units("Medkit"), 4);
  EXPECT_EQ(task.bought(), 2);
  EXPECT_EQ(player().money, money + jacket.price - 2 * Price("deals/medkit.json"));
  EXPECT_FALSE(ScreenShown());
}

}  // namespace
