#pragma once
// A quest: its name, description and icon, one goal and a reward of money, experience and
// items. Assigning it gives it its own copy of the goal, which counts; the authored assets
// never change.

#include <memory>
#include <string>
#include <vector>

#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

class Item;
class QuestGoal;

class Quest : public engine::Asset {
 public:
  struct Info {
    std::string name;
    std::string description;
    std::string icon;  // below assets/icons
  };
  struct Stat {
    int money = 0;
    int xp = 0;
    std::vector<Item*> items;
  };

  Info information;
  bool isStoryQuest = false;
  Stat reward;
  engine::EventList<> rewardEvent;  // carried with the quest; the reward does not invoke it
  QuestGoal* goal = nullptr;        // the authored goal, then the quest's own copy
  bool completed = false;

  // A copy of an authored quest with a copy of its goal, so that resetting or counting the
  // copy's goal leaves the authored one alone.
  static std::unique_ptr<Quest> CopyOf(const Quest& original);

  void AssignQuest();
  void CompleteQuest();
  void GiveReward();

  void OnLoaded(engine::LoadContext& ctx) override;

 private:
  // Goals live as long as the quest; the event lists hear them only while they do.
  std::shared_ptr<QuestGoal> ownGoal_;
};
