#pragma once
// A player the machine drives, for soak and balance runs: each frame it looks at the game
// (the survivor, the zombies, what lies around, the story's quest, the screens shown) and
// gives the input a player would, through the joystick and the on-screen buttons. A small
// brain picks what it needs most every moment: tap through a screen, fight what is near,
// take what lies near, follow the story (the base when a quest is done, else where its goal
// can be met), or explore the parts of the town it has not walked yet.
//
//   Bot bot(seed);
//   each frame: bot.Step(engine, deltaTime, frameEvents);
//
// Seeded: the same seed and the same game give the same input.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/platform/InputEvent.h"
#include "game/bot/BotMap.h"
#include "game/bot/BotTask.h"
#include "game/bot/BotWalker.h"
#include "game/bot/ScreenTaps.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

class Player;
class ShopManager;
class Zombie;

class Bot {
 public:
  enum class Need { None, Screen, Flee, Fight, Loot, Story, Trade, Explore };

  explicit Bot(uint32_t seed);

  // Adds this frame's input to `input`.
  void Step(engine::Engine& engine, float deltaTime, std::vector<engine::InputEvent>& input);

  // Seconds until a zombie first came within the machete's reach; negative while none has.
  float firstZombieMet() const { return firstZombieMet_; }
  // The longest the survivor stood still while the bot walked it.
  float longestStill() const { return longestStill_; }

 private:
  struct Target {
    engine::Ref<engine::GameObject> object;
    engine::Vec3 position{0.0f};
    float distance = 1e9f;
  };
  struct Ignored {
    engine::Ref<engine::GameObject> object;
    float until = 0;
  };

  bool StartScreenTask(engine::Engine& engine, std::vector<engine::InputEvent>& input);
  bool HandleScreens(std::vector<engine::InputEvent>& input);
  bool TradeGoal(engine::Engine& engine, const engine::Vec3& here, bool storyOnly);
  void Decide(engine::Engine& engine, Player& player);
  static bool Beatable(const Zombie& zombie, const Player& player);
  // The nearest zombie on the survivor's level, of a kind (or kAnyKind) and beatable or not.
  Target NearestZombie(engine::Engine& engine, const Player& player, int kind, bool beatable) const;
  Target NearestPickup(engine::Engine& engine, const engine::Vec3& from,
                       const std::string& itemName) const;
  bool StoryGoal(engine::Engine& engine, Player& player);
  void Explore(engine::Engine& engine, const engine::Vec3& from);
  void GiveUpGoal();
  bool IsIgnored(const engine::GameObject& object) const;
  // The story's current quest asks for the item this pickup gives.
  static bool StoryWants(const engine::GameObject& object);
  void Walk(engine::Engine& engine, Player& player, float deltaTime,
            std::vector<engine::InputEvent>& input);
  void HoldFire(engine::Engine& engine, bool held, std::vector<engine::InputEvent>& input);
  void SetStick(engine::Vec2 stick, std::vector<engine::InputEvent>& input);
  bool TapButton(engine::Engine& engine, const char* name);
  void NoteTaskEnd() const;
  void NoteMilestones(Player& player);
  void NoteStillness(const Player& player, float deltaTime);

  std::mt19937 random_;
  BotMap map_;
  BotWalker walker_;
  ScreenTaps taps_;
  std::unique_ptr<BotTask> task_;    // at a screen: it gives the input until it is over
  engine::Ref<ShopManager> atShop_;  // the counter the bot walks to, its task to start there
  bool atStation_ = false;
  Need need_ = Need::None;
  Target target_;  // the zombie, pickup or place the bot is after; empty object: a place
  std::vector<Ignored> ignored_;

  float seconds_ = 0;
  float untilDecision_ = 0;
  float untilScreenTap_ = 0;
  float untilWeaponTap_ = 0;
  float untilOwnTask_ = 0;
  float untilHeal_ = 0;  // the bag and the upgrade tree keep their own pause
  float untilUpgrade_ = 0;
  float untilTrade_ = 0;
  float atBaseSeconds_ = 0;
  float onLootSeconds_ = 0;
  float leaveBaseSeconds_ = 0;
  engine::Vec2 stick_{0.0f};
  engine::Vec3 fleeFrom_{0.0f};
  bool escapeHeld_ = false;
  int fireFinger_ = -1;

  float firstZombieMet_ = -1;
  float longestStill_ = 0;
  engine::Vec3 stillAt_{0.0f};
  float stillFor_ = 0;
  int storyQuest_ = -1;
  int questDone_ = -1;
  bool defeated_ = false;
  int level_ = 0;
};
