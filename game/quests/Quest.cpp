/*
 * Carries a quest through its life: CopyOf makes a working copy, AssignQuest starts its goal, the
 * goal calls CompleteQuest when its count is reached, and GiveReward pays out as a separate step.
 * For a story quest, assigning and completing also refresh the story panel.
 */
#include "game/quests/Quest.h"

#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/items/InvPreviewManager.h"
#include "game/items/Inventory.h"
#include "game/items/Item.h"
#include "game/player/Player.h"
#include "game/quests/QuestGoal.h"
#include "game/quests/StoryQuestManager.h"

LR_STRUCT(Quest::Info) {
  type.Field("name", &Quest::Info::name);
  type.Field("description", &Quest::Info::description);
  type.Field("icon", &Quest::Info::icon);
}

LR_STRUCT(Quest::Stat) {
  type.Field("money", &Quest::Stat::money);
  type.Field("xp", &Quest::Stat::xp);
  type.Field("items", &Quest::Stat::items);
}

LR_ASSET(Quest) {
  type.Field("information", &Quest::information);
  type.Field("isStoryQuest", &Quest::isStoryQuest);
  type.Field("reward", &Quest::reward);
  type.Field("rewardEvent", &Quest::rewardEvent);
  type.Field("goal", &Quest::goal);
  type.Field("completed", &Quest::completed);
}

namespace {

void RefreshStory(const Quest& quest) {
  if (quest.isStoryQuest && GameManager::instance && GameManager::instance->story)
    GameManager::instance->story->UpdateStory();
}

}  // namespace

std::unique_ptr<Quest> Quest::CopyOf(const Quest& original) {
  std::unique_ptr<Quest> copy(static_cast<Quest*>(engine::CopyAsset(original).release()));
  if (copy->goal) {
    // The copied quest still points at the authored goal until it gets one of its own.
    copy->ownGoal_ = copy->goal->Copy();
    copy->goal = copy->ownGoal_.get();
  }
  return copy;
}

void Quest::AssignQuest() {
  if (goal) {
    // The new copy exists before the assignment frees the old one, which goal may point at. The
    // freed goal's listeners then find their weak pointer expired and stop counting.
    ownGoal_ = goal->Copy();
    goal = ownGoal_.get();
    // Set before AssignGoal, because Count and CompleteGoal reach the quest through this pointer.
    goal->quest = this;
    goal->AssignGoal();
  }
  RefreshStory(*this);
  engine::Log::Info("Quest \"" + information.name + "\" assigned!");
}

void Quest::CompleteQuest() {
  completed = true;
  RefreshStory(*this);
  engine::Log::Info("Quest \"" + information.name + "\" completed!");
}

// Neither looks at completed nor remembers a payment; the caller decides when it is due. Without
// an inventory the items are skipped, while money and experience are still given.
void Quest::GiveReward() {
  Inventory* inventory = Inventory::instance;
  for (Item* item : reward.items) {
    if (!item || !inventory) continue;
    inventory->Add(*item, 1);
    if (inventory->preview) inventory->preview->Add(*item);
  }
  if (GameManager::instance && GameManager::instance->player) {
    GameManager::instance->player->AddMoney(reward.money, true);
    GameManager::instance->player->AddXP(reward.xp, true);
  }
}

// A quest without a goal could never be finished, and the story would stand still at it.
void Quest::OnLoaded(engine::LoadContext& ctx) {
  if (!goal) {
    ctx.SetPointer("/goal");
    ctx.Fail("a quest names its goal, a QuestGoal asset");
  }
}
