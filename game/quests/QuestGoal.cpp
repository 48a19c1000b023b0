/*
 * Keeps the part the goal kinds share: a happening goes through Count, which raises the number and
 * refreshes the story panel, then CompleteWhenReached, which calls the virtual CompleteGoal and so
 * tells the quest.
 */
#include "game/quests/QuestGoal.h"

#include "game/core/GameManager.h"
#include "game/items/Item.h"
#include "game/quests/Quest.h"
#include "game/quests/StoryQuestManager.h"

LR_ASSET(QuestGoal) {
  type.Field("description", &QuestGoal::description);
  type.Field("currentAmount", &QuestGoal::currentAmount);
  type.Field("requiredAmount", &QuestGoal::requiredAmount);
  type.Field("completed", &QuestGoal::completed);
}

void QuestGoal::AssignGoal() {
  completed = false;
}

void QuestGoal::CompleteGoal() {
  completed = true;
  if (quest) quest->CompleteQuest();
}

std::string QuestGoal::GetDescription() const {
  return description;
}

// Moves the copy into a shared_ptr, without which weak_from_this in Listen would give an empty
// pointer and the goal would hear nothing.
std::shared_ptr<QuestGoal> QuestGoal::Copy() const {
  std::unique_ptr<engine::Asset> copy = engine::CopyAsset(*this);
  return std::shared_ptr<QuestGoal>(static_cast<QuestGoal*>(copy.release()));
}

void QuestGoal::Count() {
  ++currentAmount;
  if (quest && quest->isStoryQuest && GameManager::instance && GameManager::instance->story)
    GameManager::instance->story->UpdateStory();
}

void QuestGoal::CompleteWhenReached() {
  if (!completed && currentAmount >= requiredAmount) CompleteGoal();
}

std::string QuestGoal::LeftLine(const std::string& what) const {
  // With 2 of 5 counted and "Nails" as the name this reads "Nails left: 3".
  return what + " left: " + std::to_string(requiredAmount - currentAmount);
}

bool QuestGoal::SameItem(const Item* x, const Item* required) {
  return x && required && x->name == required->name;
}
