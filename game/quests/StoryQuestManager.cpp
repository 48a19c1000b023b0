/*
 * Leads the player through a chain of story quests, with currentQuest as the place in it. Awake
 * swaps the authored quests for copies, and Start replays the stored progress and assigns the
 * quest at that place. Once the goal has completed the quest, entering the trigger shows the
 * reward; GiveReward pays and moves on, ShowNewQuest offers the next quest, and AssignQuest starts
 * it, frees the player and saves. UpdateStory redraws panel and marker from the current quest
 * between these steps.
 */
#include "game/quests/StoryQuestManager.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/items/SaveManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/quests/AcceptQuestPreviewManager.h"
#include "game/quests/OffscreenMarker.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestGoal.h"
#include "game/quests/RewPreviewManager.h"

LR_COMPONENT(StoryQuestManager) {
  type.Field("quests", &StoryQuestManager::quests);
  type.Field("onQuestStartEvents", &StoryQuestManager::onQuestStartEvents);
  type.Field("currentQuest", &StoryQuestManager::currentQuest);
  type.Field("storyQuestTitle", &StoryQuestManager::storyQuestTitle);
  type.Field("storyQuestDescription", &StoryQuestManager::storyQuestDescription);
  type.Field("rewardPreviewManager", &StoryQuestManager::rewardPreviewManager);
  type.Field("acceptQuestPreviewManager", &StoryQuestManager::acceptQuestPreviewManager);
  type.Field("storyQuestIcons", &StoryQuestManager::storyQuestIcons);
  type.Field("panel", &StoryQuestManager::panel);
  type.Field("activeColor", &StoryQuestManager::activeColor);
  type.Field("completedColor", &StoryQuestManager::completedColor);
  type.Field("completed", &StoryQuestManager::completed);
  type.Method("AssignQuest", &StoryQuestManager::AssignQuest);
  type.Method("UpdateStory", &StoryQuestManager::UpdateStory);
  type.Method("GiveReward", &StoryQuestManager::GiveReward);
  type.Method("ShowNewQuest", &StoryQuestManager::ShowNewQuest);
}

namespace {

constexpr const char* kCurrentQuestKey = "currentQuest";
constexpr float kPreviewSeconds = 0.425f;

void Grow(engine::GameObject& preview, float delay) {
  // Ends a running scale tween first, so that growing and shrinking do not pull at the same
  // preview together.
  engine::Tween::Kill(preview.transform());
  engine::Tween::Scale(preview.transform(), engine::Vec3(1), kPreviewSeconds)
      .From(engine::Vec3(0))
      .Delay(delay)
      .SetEase(engine::Ease::OutBack);
}

void Shrink(engine::GameObject& preview) {
  engine::Tween::Kill(preview.transform());
  // The callback runs 0.425 seconds later, when the preview may be gone, so it holds a reference
  // it can test instead of a plain one.
  engine::Ref<engine::GameObject> shrinking(preview);
  engine::Tween::Scale(preview.transform(), engine::Vec3(0), kPreviewSeconds)
      .SetEase(engine::Ease::InBack)
      .OnComplete([shrinking] {
        if (shrinking) shrinking->SetActive(false);
      });
}

}  // namespace

// copies_ owns the quests and the quests list only points into it; progress therefore lands on the
// copies.
void StoryQuestManager::Awake() {
  copies_.clear();
  std::vector<Quest*> chain;
  std::vector<engine::EventList<>> startEvents;
  for (size_t i = 0; i < quests.size(); ++i) {
    // A hole in the chain would end the story there: it closes up, with its start event.
    if (!quests[i]) {
      engine::Log::Warning("'" + gameObject().name + "': StoryQuestManager quests " +
                           std::to_string(i) + " names no quest; left out of the story");
      continue;
    }
    copies_.push_back(Quest::CopyOf(*quests[i]));
    Quest& quest = *copies_.back();
    if (quest.goal) {
      quest.goal->currentAmount = 0;
      quest.goal->completed = false;
    }
    chain.push_back(&quest);
    // Skipping both together keeps the pairs by index: quests A, none, C with events a, b, c
    // become A, C with a, c.
    if (i < onQuestStartEvents.size()) startEvents.push_back(onQuestStartEvents[i]);
  }
  quests = std::move(chain);
  onQuestStartEvents = std::move(startEvents);
  col = GetComponent<engine::Collider>();
}

void StoryQuestManager::Start() {
  const int stored = engine::Store().GetInt(kCurrentQuestKey, 0);
  // One past the last index is valid and means the story is finished. With 5 quests a stored 9
  // becomes 5 and a stored -1 becomes 0.
  const int last = static_cast<int>(quests.size());
  currentQuest = std::clamp(stored, 0, last);
  if (currentQuest != stored)
    engine::Log::Warning("store: currentQuest " + std::to_string(stored) +
                         " is not a place in the story of " + std::to_string(last) +
                         " quests; taken as " + std::to_string(currentQuest));
  // Earlier quests are not assigned or paid again; their start events run in story order and they
  // are marked completed.
  for (int i = 0; i < currentQuest; ++i) {
    InvokeStartEvent(i);
    quests[i]->CompleteQuest();
  }
  AssignQuest(true);
}

Quest* StoryQuestManager::current() const {
  if (currentQuest < 0 || currentQuest >= static_cast<int>(quests.size())) return nullptr;
  return quests[currentQuest];
}

void StoryQuestManager::InvokeStartEvent(int index) {
  // The event list may be shorter than the chain; a quest without an entry simply starts without
  // one.
  if (index >= 0 && index < static_cast<int>(onQuestStartEvents.size()))
    onQuestStartEvents[index].Invoke();
}

// Also runs with no quest left: it then shows the finished story, frees the player and saves that
// place. onStart is true when the place was just read from the store, so nothing is written back.
void StoryQuestManager::AssignQuest(bool onStart) {
  Quest* quest = current();
  if (quest) {
    quest->AssignQuest();
    // The goal is already listening here, so happenings the event sets off can count.
    InvokeStartEvent(currentQuest);
  }
  for (auto& icon : storyQuestIcons)
    if (icon) icon->sprite = quest ? quest->information.icon : kStoryCompleteIcon;
  UpdateStory();
  if (acceptQuestPreviewManager) Shrink(acceptQuestPreviewManager->gameObject());
  FreezePlayer(false);
  if (!onStart) {
    // GiveReward raises currentQuest in memory only; the store learns of it here.
    engine::Store().SetInt(kCurrentQuestKey, currentQuest);
    if (SaveManager::instance) SaveManager::instance->SaveInventory();
  }
}

// Called on each count, assignment and completion of a story quest, so it derives the whole
// display from the current quest instead of tracking changes.
void StoryQuestManager::UpdateStory() {
  Quest* quest = current();
  if (!quest) {
    if (storyQuestTitle) storyQuestTitle->text = kStoryCompleteTitle;
    if (storyQuestDescription) storyQuestDescription->text = kStoryCompleteLine;
    TurnPanel(false);
    SetMarker(false);
    return;
  }
  if (storyQuestTitle) storyQuestTitle->text = quest->information.name;
  if (quest->completed) {
    if (storyQuestDescription) storyQuestDescription->text = "Visit base for reward!";
    TurnPanel(true);
    SetMarker(true);
  } else {
    if (storyQuestDescription && quest->goal)
      storyQuestDescription->text = quest->goal->GetDescription();
    TurnPanel(false);
    SetMarker(false);
  }
}

// The colour turns only when the state does, however often the panel is refreshed.
void StoryQuestManager::TurnPanel(bool toCompleted) {
  if (completed == toCompleted) return;
  completed = toCompleted;
  engine::Image* image = panel ? panel->GetComponent<engine::Image>() : nullptr;
  if (image) engine::TweenColor(*image, toCompleted ? completedColor : activeColor, 0.25f);
}

void StoryQuestManager::SetMarker(bool shown) const {
  if (GameManager::instance && GameManager::instance->marker)
    GameManager::instance->marker->SetEnabled(shown);
}

void StoryQuestManager::FreezePlayer(bool frozen) const {
  Player* player = GameManager::instance ? GameManager::instance->player.Get() : nullptr;
  PlayerController* controller = player ? player->controller.Get() : nullptr;
  if (!controller) return;
  controller->isActive = !frozen;
  if (frozen && controller->anim) controller->anim->SetBool("isRunning", true);
}

void StoryQuestManager::OnTriggerEnter(engine::Collider& other) {
  Quest* quest = current();
  if (other.gameObject().tag != "Player" || !quest || !quest->completed) return;
  if (!rewardPreviewManager) return;
  RewPreviewManager& preview = *rewardPreviewManager;
  preview.gameObject().SetActive(true);
  // Comes before the Add calls, because it destroys the rows already in the list.
  preview.UpdateStats(quest->reward.money, quest->reward.xp);
  for (Item* item : quest->reward.items)
    if (item) preview.Add(*item);
  Grow(preview.gameObject(), 0);
  if (preview.container) preview.container->anchoredPosition = engine::Vec2(-145, 0);
  // Lasts until AssignQuest, which is what lets the player move again.
  FreezePlayer(true);
}

void StoryQuestManager::GiveReward() {
  Quest* quest = current();
  if (!quest || !quest->completed) return;
  quest->GiveReward();
  // From here current() is the next quest, so a second call pays nothing unless that one is
  // completed too.
  ++currentQuest;
  if (rewardPreviewManager) Shrink(rewardPreviewManager->gameObject());
}

void StoryQuestManager::ShowNewQuest() {
  Quest* quest = current();
  // Past the last quest there is nothing to accept: the story ends and the player walks on.
  if (!quest) {
    AssignQuest(false);
    return;
  }
  // Without a preview to accept it in, the quest is taken on at once.
  if (!acceptQuestPreviewManager) {
    AssignQuest(false);
    return;
  }
  AcceptQuestPreviewManager& preview = *acceptQuestPreviewManager;
  // The 0.5 second delay outlasts the 0.425 seconds in which a reward preview closed at the same
  // moment shrinks away.
  Grow(preview.gameObject(), 0.5f);
  preview.gameObject().SetActive(true);
  preview.UpdateInfo(*quest);
  preview.UpdateStats(quest->reward.money, quest->reward.xp);
  for (Item* item : quest->reward.items)
    if (item) preview.Add(*item);
}
