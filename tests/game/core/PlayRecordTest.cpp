// The run's record of play: what counts as a kill, a pickup, money earned or spent and a
// death, what resets the spell without progress, what counts as standing still, and a record
// gone before the events that name it.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/core/PlayRecord.h"
#include "game/enemies/Zombie.h"
#include "game/items/PickupWorld.h"

namespace pickuptest {
namespace {

class PlayRecordTest : public PickupWorld {
 protected:
  void SetUp() override {
    PickupWorld::SetUp();
    record = engine.scene().CreateObject("Play Record").AddComponent<PlayRecord>();
    Frame();  // the record's first look: what the player had already is no one's doing
  }

  PlayRecord* record = nullptr;
};

TEST_F(PlayRecordTest, WhatThePlayerHadAtTheStartIsNotEarned) {
  player->money = 60;  // as a load sets it, before the record is made
  Ref<PlayRecord> late = engine.scene().CreateObject("Late").AddComponent<PlayRecord>();
  Seconds(1);
  EXPECT_EQ(late->moneyEarned, 0);
  EXPECT_EQ(record->moneyEarned, 60);  // this one was there to see it change
}

TEST_F(PlayRecordTest, PickupsCountItemsAndMoneyCountsBothWays) {
  Ref<GameObject> cloth = &Place("pickup_cloth", {0, 0, 0});
  Until([&] { return !cloth; }, 1);
  Ref<GameObject> cash = &Place("pickup_cash", {0, 0, 0});
  Until([&] { return !cash; }, 1);
  player->money -= 10;  // what a purchase takes
  Frame();
  EXPECT_EQ(record->itemsPickedUp, 1);  // the cash is money, not an item
  EXPECT_EQ(record->moneyEarned, 15);
  EXPECT_EQ(record->moneySpent, 10);
}

TEST_F(PlayRecordTest, KillsAreCountedByKind) {
  for (const char* kind : {"zombie_runner", "zombie_runner", "zombie_tank"}) {
    Zombie* zombie = Place(kind, {5, 0, 5}).GetComponent<Zombie>();
    ASSERT_TRUE(zombie) << kind;
    Frame();
    zombie->GetDamage(1000);
  }
  Frame();
  using Kind = GlobalEnemyManager::EnemyType;
  EXPECT_EQ(record->killsByKind,
            (std::map<Kind, int>{{Kind::ZOMBIE_RUNNER, 2}, {Kind::ZOMBIE_TANK, 1}}));
  EXPECT_EQ(record->kills(), 3);
}

TEST_F(PlayRecordTest, ADefeatIsOneDeathThroughItsRespawn) {
  player->Damage(1000);
  Seconds(5);  // down, faded out and back at the start
  EXPECT_FALSE(player->isDefeated);
  EXPECT_EQ(record->deaths, 1);
}

TEST_F(PlayRecordTest, EachKindOfProgressEndsTheSpellWithout) {
  struct Case {
    std::string what;
    std::function<void()> progress;
  };
  auto& cloth = Asset("items/cloth.json");
  const std::vector<Case> cases = {
      {"a kill",
       [] { GlobalEventManager::SendEnemyKilled(GlobalEnemyManager::EnemyType::ZOMBIE_TANK); }},
      {"a pickup", [&] { GlobalEventManager::SendItemPickedUp(&cloth); }},
      {"a craft", [&] { GlobalEventManager::SendItemCrafted(&cloth); }},
      {"experience", [&] { player->AddXP(1, false); }},
      {"money", [&] { player->money += 5; }},
      {"a level point spent",
       [&] {
         ++player->upgrades->levelPoints;
         Frame();
         --player->upgrades->levelPoints;
       }},
  };
  for (const Case& c : cases) {
    Ref<PlayRecord> fresh = engine.scene().CreateObject(c.what).AddComponent<PlayRecord>();
    Seconds(2);
    c.progress();
    Seconds(1);
    // 2 s before it and 1 s after: the longest is the first, give or take a frame.
    EXPECT_NEAR(fresh->longestWithoutProgress(), 2, 0.05) << c.what;
    engine::Destroy(fresh->gameObject());
  }
  // Standing about is no progress: the first record has seen none of those come in time.
  EXPECT_GT(record->longestWithoutProgress(), 2);
}

TEST_F(PlayRecordTest, StandingStillIsLessThanAMetreWithNoScreenOpen) {
  struct Case {
    std::string what;
    float step;  // metres the player moves each second
    bool screenOpen;
    double longest;  // seconds still, of 4
  };
  const std::vector<Case> cases = {
      {"standing", 0, false, 4},
      {"shuffling", 0.2f, false, 4},  // 0.8 m in all
      {"walking", 1.5f, false, 1},    // every step is a move
      {"at a screen", 0, true, 0},
  };
  for (const Case& c : cases) {
    PlayerAt({0, 0.03f, 0});
    hub->uiOpened = c.screenOpen;
    Ref<PlayRecord> fresh = engine.scene().CreateObject(c.what).AddComponent<PlayRecord>();
    Frame();
    for (int second = 1; second <= 4; ++second) {
      Seconds(1);
      PlayerAt({c.step * float(second), 0.03f, 0});
    }
    EXPECT_NEAR(fresh->longestStill(), c.longest, 0.05) << c.what;
    engine::Destroy(fresh->gameObject());
    Frame();
  }
  hub->uiOpened = false;
}

TEST_F(PlayRecordTest, AnEventAfterTheRecordIsGoneReachesNoOne) {
  engine::Destroy(record->gameObject());
  Frame();
  GlobalEventManager::SendEnemyKilled(GlobalEnemyManager::EnemyType::ZOMBIE_COMMON);
  GlobalEventManager::SendItemPickedUp(&Asset("items/cloth.json"));
  Ref<PlayRecord> next = engine.scene().CreateObject("Next").AddComponent<PlayRecord>();
  GlobalEventManager::SendEnemyKilled(GlobalEnemyManager::EnemyType::ZOMBIE_COMMON);
  EXPECT_EQ(next->kills(), 1);
}

}  // namespace
}  // namespace pickuptest
