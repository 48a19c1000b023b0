#pragma once
// What a quest asks for: happenings counted through the scene-wide event lists until the
// required amount is reached, which completes the quest once. The three kinds (buy, collect,
// defeat) say which happenings count and how progress reads.

#include <memory>
#include <string>

#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

class Item;
class Quest;

class QuestGoal : public engine::Asset, public std::enable_shared_from_this<QuestGoal> {
 public:
  std::string description;
  int currentAmount = 0;
  int requiredAmount = 1;
  bool completed = false;
  Quest* quest = nullptr;  // the quest owning this copy; set on assignment

  virtual void AssignGoal();
  virtual void CompleteGoal();
  virtual std::string GetDescription() const;

  // A copy owned by shared pointers, as listening needs.
  std::shared_ptr<QuestGoal> Copy() const;

 protected:
  // Listens to `list` with the kind's UpdateCount, then its CheckGoal, for as long as this
  // goal lives. Listeners are never removed: a finished goal keeps hearing and counting.
  template <class Kind, class Arg>
  static void Listen(Kind& goal, engine::EventList<Arg>& list) {
    std::weak_ptr<QuestGoal> self = goal.weak_from_this();
    list.AddListener([self](Arg x) {
      if (auto g = self.lock()) static_cast<Kind&>(*g).UpdateCount(x);
    });
    list.AddListener([self](Arg x) {
      if (auto g = self.lock()) static_cast<Kind&>(*g).CheckGoal(x);
    });
  }
  // One more happening counted; the story panel shows it.
  void Count();
  // Completes the goal once the count reaches the amount, and never again after.
  void CompleteWhenReached();
  std::string LeftLine(const std::string& what) const;
  // Items match by name: two assets of one name are the same item to the player.
  static bool SameItem(const Item* x, const Item* required);
};
