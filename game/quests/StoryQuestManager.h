#pragma once
// The story: an authored chain of quests done one at a time at the base, a trigger volume the
// player walks into. It assigns the current quest, keeps the story panel (title, progress
// line, icons, colour) and the base's off-screen marker up to date, opens the reward preview
// when the player brings a finished quest, pays it, shows the next quest and assigns it once
// accepted. Only the position in the chain is kept on the device; at start the quests before
// it replay their start events and count as done.
//
// After the last reward the position stands one past the end: the panel then says the story
// is complete, the base offers nothing more, and a restart shows the same.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/event/EventList.h"

namespace engine {
class Collider;
class Image;
class Text;
}  // namespace engine

class AcceptQuestPreviewManager;
class Quest;
class RewPreviewManager;

class StoryQuestManager : public engine::Component {
 public:
  static constexpr const char* kStoryCompleteTitle = "Story complete";
  static constexpr const char* kStoryCompleteLine = "All quests done. Stay alive!";
  static constexpr const char* kStoryCompleteIcon = "quest_done";

  std::vector<Quest*> quests;  // the authored chain, then this manager's copies
  std::vector<engine::EventList<>> onQuestStartEvents;
  int currentQuest = 0;
  engine::Ref<engine::Text> storyQuestTitle;
  engine::Ref<engine::Text> storyQuestDescription;
  engine::Ref<RewPreviewManager> rewardPreviewManager;
  engine::Ref<AcceptQuestPreviewManager> acceptQuestPreviewManager;
  std::vector<engine::Ref<engine::Image>> storyQuestIcons;
  engine::Ref<engine::GameObject> panel;
  engine::Color activeColor{1, 1, 1, 1};
  engine::Color completedColor{1, 1, 1, 1};
  bool completed = true;  // the panel was last given completedColor
  engine::Ref<engine::Collider> col;

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void AssignQuest(bool onStart);
  void UpdateStory();
  void GiveReward();
  void ShowNewQuest();

  // The quest the player is on; nullptr once the story is complete.
  Quest* current() const;
  bool storyComplete() const { return current() == nullptr; }

 private:
  void InvokeStartEvent(int index);
  void TurnPanel(bool toCompleted);
  void SetMarker(bool shown) const;
  void FreezePlayer(bool frozen) const;

  std::vector<std::unique_ptr<Quest>> copies_;
};
