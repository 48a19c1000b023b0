/*
 * Counts kills of one enemy type: AssignGoal subscribes to OnEnemyKilled, UpdateCount ignores
 * other types, and CheckGoal completes the goal once enough have fallen.
 */
#include "game/quests/DefeatEnemyGoal.h"

#include "game/core/GlobalEventManager.h"

LR_ASSET(DefeatEnemyGoal) {
  type.Base<QuestGoal>();
  type.Field("requiredEnemyType", &DefeatEnemyGoal::requiredEnemyType);
  type.Field("enemyName", &DefeatEnemyGoal::enemyName);
}

void DefeatEnemyGoal::AssignGoal() {
  // Only the flag is reset; the count goes on from what the copied goal holds.
  completed = false;
  Listen(*this, GlobalEventManager::OnEnemyKilled);
}

void DefeatEnemyGoal::CompleteGoal() {
  QuestGoal::CompleteGoal();
}

std::string DefeatEnemyGoal::GetDescription() const {
  return LeftLine(enemyName);
}

void DefeatEnemyGoal::UpdateCount(GlobalEnemyManager::EnemyType x) {
  if (x != requiredEnemyType) return;
  Count();
}

void DefeatEnemyGoal::CheckGoal(GlobalEnemyManager::EnemyType) {
  CompleteWhenReached();
}
