#pragma once
// What the player did in a run, gathered while it runs for the run's report: when a zombie
// first came into view, the kills by kind, deaths, items picked up, money earned and spent,
// when each story quest was completed, and the longest spells without progress and standing
// still. Times are the run's seconds (the unscaled clock: a paused game's time counts).
//
// Progress is a kill, a pickup, experience, money, a story step, a purchase or craft, or a
// level point spent. Standing still is moving less than 1 m; time with a screen open or the
// game paused does not count.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/GlobalEnemyManager.h"

class Player;
class StoryQuestManager;

class PlayRecord : public engine::Component {
 public:
  std::optional<double> firstZombieSeenSeconds;
  std::map<GlobalEnemyManager::EnemyType, int> killsByKind;
  int deaths = 0;
  int itemsPickedUp = 0;
  int moneyEarned = 0;
  int moneySpent = 0;
  std::vector<double> questsCompletedAt;
  double longestWithoutProgressSeconds = 0;
  double longestStillSeconds = 0;

  PlayRecord();
  ~PlayRecord() override;

  void Awake() override;
  void Update() override;

  int kills() const;
  // The spells still running count too.
  double longestWithoutProgress() const;
  double longestStill() const;

 private:
  // What the last frame showed, to tell what changed since.
  struct Seen {
    int money = 0;
    int xp = 0;
    int level = 0;
    int levelPoints = 0;
    bool defeated = false;
    int storyQuest = 0;
    int questsDone = 0;
  };

  void Progress();
  Seen Look(const Player& player, const StoryQuestManager* story) const;
  void Compare(const Seen& now);
  void WatchStillness(const Player& player, double dt);
  void LookForZombies(const Player& player);

  // The static event lists outlive any one scene: their listeners reach this record through
  // it and find it gone once it is destroyed.
  std::shared_ptr<PlayRecord*> self_;
  std::optional<Seen> last_;
  double sinceProgress_ = 0;
  double still_ = 0;
  engine::Vec3 stillAt_{0.0f};
  double nextZombieLook_ = 0;
};
