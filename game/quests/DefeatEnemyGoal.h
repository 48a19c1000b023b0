#pragma once
// Defeat zombies of a kind: counts kills of the required kind.

#include "game/core/GlobalEnemyManager.h"
#include "game/quests/QuestGoal.h"

class DefeatEnemyGoal : public QuestGoal {
 public:
  GlobalEnemyManager::EnemyType requiredEnemyType = GlobalEnemyManager::EnemyType::ZOMBIE_COMMON;
  std::string enemyName;  // shown in the progress line

  void AssignGoal() override;
  void CompleteGoal() override;
  std::string GetDescription() const override;

  void UpdateCount(GlobalEnemyManager::EnemyType x);
  void CheckGoal(GlobalEnemyManager::EnemyType x);
};
