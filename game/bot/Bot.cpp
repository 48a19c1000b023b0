#include "game/bot/Bot.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/KeyCode.h"
#include "engine/ui/ModalScreen.h"
#include "game/bot/CraftTask.h"
#include "game/bot/InventoryTask.h"
#include "game/bot/ShopTask.h"
#include "game/bot/UpgradeTask.h"
#include "game/core/GameManager.h"
#include "game/economy/CraftingManager.h"
#include "game/economy/CraftingUI.h"
#include "game/economy/ShopManager.h"
#include "game/economy/ShopUI.h"
#include "game/enemies/Zombie.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryUI.h"
#include "game/items/Item.h"
#include "game/items/ItemPickup.h"
#include "game/items/WorldPickup.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/quests/AcceptQuestPreviewManager.h"
#include "game/quests/BuyItemGoal.h"
#include "game/quests/CollectItemGoal.h"
#include "game/quests/DefeatEnemyGoal.h"
#include "game/quests/Quest.h"
#include "game/quests/RewPreviewManager.h"
#include "game/quests/StoryQuestManager.h"
#include "game/ui/upgrades/UpgradeTreeUI.h"

using engine::InputEvent;
using engine::Vec2;
using engine::Vec3;
using Kind = InputEvent::Kind;

namespace {

constexpr float kDecisionSeconds = 0.25f;
constexpr float kFightRange = 10;         // a zombie this near is fought before anything else
constexpr float kThreatRange = 9;         // a zombie too strong for the survivor is kept this far
constexpr float kLootRange = 15;          // what lies this near is taken on the way
constexpr float kMeleeReach = 3;          // the machete's
constexpr float kSameLevel = 1.2f;        // the weapons reach no further up or down
constexpr float kIgnoreSeconds = 20;      // a goal given up is left alone this long
constexpr float kStandOnLootSeconds = 2;  // a story item takes 0.8 s
constexpr float kCounterReach = 2.5f;     // near enough a counter to walk into it
constexpr float kTaskPauseSeconds = 10;   // between two screen tasks of the bot's own
constexpr float kTradePauseSeconds = 60;  // between looks at the shops and the workbench
constexpr int kFireFinger = 5;            // the thumbs on the joystick and look field are 0 and 1
constexpr int kAnyKind = -1;

// A preview panel that has grown in and waits for its button.
bool PanelShown(const engine::GameObject& panel) {
  return panel.activeInHierarchy() && panel.transform().localScale().x > 0.95f;
}

std::string At(const Vec3& p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  return text;
}

}  // namespace

Bot::Bot(uint32_t seed) : random_(seed) {}

void Bot::Step(engine::Engine& engine, float deltaTime, std::vector<InputEvent>& input) {
  seconds_ += deltaTime;
  if (escapeHeld_) {
    input.push_back({Kind::Key, int(engine::KeyCode::Escape), Vec2(0.0f), false});
    escapeHeld_ = false;
  }
  if (taps_.busy()) taps_.Step(input);

  GameManager* hub = GameManager::instance;
  Player* player = hub ? hub->player.Get() : nullptr;
  if (!player || !player->controller) return;
  NoteMilestones(*player);
  map_.Visit(player->transform().position());

  // A task at a screen gives the input until it is over.
  if (task_) {
    if (task_->Step(engine, deltaTime, input)) return;
    NoteTaskEnd();
    task_.reset();
    stick_ = Vec2(NAN);  // the task pushed the stick its own way
    walker_.Stop();
  }
  if (StartScreenTask(engine, input)) return;
  if (HandleScreens(input)) {
    need_ = Need::Screen;
    SetStick(Vec2(0.0f), input);
    HoldFire(engine, false, input);
    walker_.Stop();
    return;
  }
  NoteStillness(*player, deltaTime);
  if (player->isDefeated) {
    SetStick(Vec2(0.0f), input);
    HoldFire(engine, false, input);
    return;
  }
  untilDecision_ -= deltaTime;
  if (untilDecision_ <= 0) {
    untilDecision_ = kDecisionSeconds;
    Decide(engine, *player);
  }
  Walk(engine, *player, deltaTime, input);
}

// The story's previews want their button; any other screen over the game is closed with the
// back key until a task for it takes over.
bool Bot::HandleScreens(std::vector<InputEvent>& input) {
  StoryQuestManager* story = GameManager::instance->story.Get();
  RewPreviewManager* reward = story ? story->rewardPreviewManager.Get() : nullptr;
  AcceptQuestPreviewManager* accept = story ? story->acceptQuestPreviewManager.Get() : nullptr;
  const bool rewardShown = reward && reward->gameObject().activeInHierarchy();
  const bool acceptShown = accept && accept->gameObject().activeInHierarchy();
  engine::ModalScreen* screen = engine::ModalScreen::Top();
  if (!rewardShown && !acceptShown && !screen) return false;
  if (taps_.busy() || seconds_ < untilScreenTap_) return true;
  untilScreenTap_ = seconds_ + 0.5f;

  if (rewardShown && PanelShown(reward->gameObject())) {
    for (engine::RectTransform* button :
         ScreenTaps::FindAllByName(reward->gameObject(), "Claim Button"))
      if (taps_.Tap(*button)) return true;
  } else if (acceptShown && PanelShown(accept->gameObject())) {
    for (engine::RectTransform* button :
         ScreenTaps::FindAllByName(accept->gameObject(), "Accept Button"))
      if (taps_.Tap(*button)) return true;
  } else if (screen && screen->isOpen() && !rewardShown && !acceptShown) {
    input.push_back({Kind::Key, int(engine::KeyCode::Escape), Vec2(0.0f), true});
    escapeHeld_ = true;
    untilScreenTap_ = seconds_ + 1.5f;
  }
  return true;
}

// A shop or the workbench once the bot stands at it, or when a screen of theirs is open.
bool Bot::StartScreenTask(engine::Engine& engine, std::vector<InputEvent>& input) {
  ShopUI* shopScreen = ShopUI::Main();
  CraftingManager* station =
      Inventory::instance ? Inventory::instance->craftingManager.Get() : nullptr;
  CraftingUI* craftScreen = station ? station->craftingUI.Get() : nullptr;
  InventoryUI* bag = Inventory::instance ? Inventory::instance->inventoryUI.Get() : nullptr;
  UpgradeTreeUI* tree = GameManager::instance->upgradeUI.Get();
  Player* player = GameManager::instance->player.Get();
  const char* where = nullptr;
  if (shopScreen && shopScreen->ui && shopScreen->ui->isOpen())
    task_ = std::make_unique<ShopTask>(), where = "at the shop";
  else if (craftScreen && craftScreen->ui && craftScreen->ui->isOpen())
    task_ = std::make_unique<CraftTask>(), where = "at the workbench";
  else if (bag && bag->IsShowing())
    task_ = std::make_unique<InventoryTask>(), where = "in the bag";
  else if (tree && tree->IsShowing())
    task_ = std::make_unique<UpgradeTask>(), where = "at the upgrade tree";
  else if (engine::ModalScreen::Top() || (tree && tree->ui && tree->ui->gameObject().activeSelf()))
    return false;
  else if (player && !player->isDefeated && seconds_ >= untilHeal_ && InventoryTask::HasWork())
    task_ = std::make_unique<InventoryTask>(), where = "in the bag";
  else if (player && !player->isDefeated && seconds_ >= untilUpgrade_ && UpgradeTask().HasWork())
    task_ = std::make_unique<UpgradeTask>(), where = "at the upgrade tree";
  else if (seconds_ < untilOwnTask_)
    return false;
  else if (ShopManager* shop = atShop_.Get(); shop && walker_.arrived())
    task_ = std::make_unique<ShopTask>(shop), where = "at the shop";
  else if (atStation_ && walker_.arrived())
    task_ = std::make_unique<CraftTask>(), where = "at the workbench";
  else
    return false;
  char line[96];
  std::snprintf(line, sizeof line, "bot: %s at %.1f s", where, seconds_);
  engine::Log::Info(line);
  if (dynamic_cast<InventoryTask*>(task_.get())) untilHeal_ = seconds_ + kTaskPauseSeconds;
  if (dynamic_cast<UpgradeTask*>(task_.get())) untilUpgrade_ = seconds_ + kTaskPauseSeconds;
  // The same task is not started again at once when it ends with its work undone.
  untilOwnTask_ = seconds_ + kTaskPauseSeconds;
  atShop_ = {};
  atStation_ = false;
  SetStick(Vec2(0.0f), input);
  HoldFire(engine, false, input);
  walker_.Stop();
  need_ = Need::Screen;
  return true;
}

// The counter with something to buy or sell, the story's purchase first; or the workbench
// with something to craft. A visit is paid now and then, not on every decision.
bool Bot::TradeGoal(engine::Engine& engine, const Vec3& here, bool storyOnly) {
  if (seconds_ < untilTrade_) return false;
  ShopManager* best = nullptr;
  float nearest = 1e9f;
  for (ShopManager* shop : engine.scene().FindObjectsOfType<ShopManager>()) {
    if (!ShopTask::HasWork(*shop)) continue;
    const float distance = glm::distance(shop->transform().position(), here);
    if (distance < nearest) nearest = distance, best = shop;
  }
  if (best) {
    atShop_ = best;
    target_ = {engine::Ref<engine::GameObject>(best->gameObject()), best->transform().position(),
               nearest};
    walker_.WalkTo(best->transform().position(), kCounterReach);
    return true;
  }
  CraftingManager* station =
      Inventory::instance ? Inventory::instance->craftingManager.Get() : nullptr;
  if (storyOnly || !station || !CraftTask::HasWork()) return false;
  atStation_ = true;
  const Vec3 at = station->transform().position();
  target_ = {engine::Ref<engine::GameObject>(station->gameObject()), at, glm::distance(at, here)};
  walker_.WalkTo(at, kCounterReach);
  return true;
}

// What the bot needs most now, and where that takes it.
void Bot::Decide(engine::Engine& engine, Player& player) {
  const Vec3 here = player.transform().position();
  std::erase_if(ignored_, [this](const Ignored& i) { return !i.object || i.until <= seconds_; });
  if (walker_.gaveUp()) GiveUpGoal();
  atShop_ = {};
  atStation_ = false;
  // Loot the mesh does not reach (on a shed roof) is no loot to pass by, unless the story
  // asks for it: that is worth a jump.
  if (need_ == Need::Loot && target_.object && walker_.routeIncomplete() &&
      !StoryWants(*target_.object))
    ignored_.push_back({target_.object, seconds_ + 3 * kIgnoreSeconds});
  // Loot still there after standing on it (the inventory is full) is left where it lies.
  onLootSeconds_ = need_ == Need::Loot && walker_.arrived() ? onLootSeconds_ + kDecisionSeconds : 0;
  if (onLootSeconds_ > kStandOnLootSeconds && target_.object) {
    ignored_.push_back({target_.object, seconds_ + 3 * kIgnoreSeconds});
    onLootSeconds_ = 0;
  }

  const Target zombie = NearestZombie(engine, player, kAnyKind, true);
  const Target threat = NearestZombie(engine, player, kAnyKind, false);
  if (zombie.object && zombie.distance < kMeleeReach && firstZombieMet_ < 0) {
    firstZombieMet_ = seconds_;
    engine::Log::Info("bot: first zombie met at " + std::to_string(seconds_) + " s");
  }
  // Away from what would win, to a point of the mesh beyond its reach.
  if (threat.object && threat.distance < kThreatRange) {
    need_ = Need::Flee;
    target_ = {};
    // Bent toward the middle of the town, so that a long chase does not end in the hills.
    const Vec3 from =
        engine::Normalize(Vec3(here.x - threat.position.x, 0, here.z - threat.position.z));
    const Vec3 home = engine::Normalize(Vec3(-here.x, 0, -here.z));
    const Vec3 away = here + engine::Normalize(from + 0.5f * home) * kThreatRange;
    auto& mesh = engine.System<engine::NavMesh>();
    walker_.WalkTo(mesh.SamplePosition(away, kThreatRange).value_or(away), 1);
    return;
  }
  // A reward waiting at the base draws the bot past all but what is at hand.
  const StoryQuestManager* story = GameManager::instance->story.Get();
  const bool rewardWaits = story && story->current() && story->current()->completed;
  const float reach = rewardWaits ? 0.4f : 1.0f;
  if (zombie.object && zombie.distance < kFightRange * reach) {
    need_ = Need::Fight;
    target_ = zombie;
    walker_.WalkTo(zombie.position, kMeleeReach - 1.2f);
    return;
  }
  const Target pickup = NearestPickup(engine, here, "");
  if (pickup.object && pickup.distance < kLootRange * reach) {
    need_ = Need::Loot;
    target_ = pickup;
    walker_.WalkTo(pickup.position, 0.3f);
    return;
  }
  if (StoryGoal(engine, player)) {
    need_ = Need::Story;
    return;
  }
  if (TradeGoal(engine, here, false)) {
    need_ = Need::Trade;
    return;
  }
  // Nothing to trade now: the next look at the shops comes in a while.
  if (need_ != Need::Trade) untilTrade_ = std::max(untilTrade_, seconds_ + kTradePauseSeconds);
  need_ = Need::Explore;
  Explore(engine, here);
}

// A fight the survivor should win: the blows it needs against the blows it can take, with
// room for the zombie's slower swing. A tank or a mutant is left to a stronger survivor.
bool Bot::Beatable(const Zombie& zombie, const Player& player) {
  const float blowsToWin = zombie.health / float(std::max(player.damage(), 1));
  const float blowsToLose = float(player.health) / float(std::max(zombie.damage, 1));
  return blowsToWin <= 2 * blowsToLose;
}

Bot::Target Bot::NearestZombie(engine::Engine& engine, const Player& player, int kind,
                               bool beatable) const {
  const Vec3 from = player.transform().position();
  Target best;
  for (Zombie* zombie : engine.scene().FindObjectsOfType<Zombie>()) {
    engine::GameObject& body = zombie->gameObject();
    if (!body.activeInHierarchy() || zombie->health <= 0 || IsIgnored(body)) continue;
    if (kind != kAnyKind && int(zombie->type) != kind) continue;
    if (Beatable(*zombie, player) != beatable) continue;
    const Vec3 at = body.transform().position();
    if (std::abs(at.y - from.y) > kSameLevel) continue;
    const float distance = glm::distance(at, from);
    if (distance < best.distance) best = {engine::Ref<engine::GameObject>(body), at, distance};
  }
  return best;
}

// The nearest pickup that can be taken now (loot that has landed), of that item when named.
Bot::Target Bot::NearestPickup(engine::Engine& engine, const Vec3& from,
                               const std::string& itemName) const {
  Target best;
  for (WorldPickup* pickup : engine.scene().FindObjectsOfType<WorldPickup>()) {
    engine::GameObject& object = pickup->gameObject();
    if (!object.activeInHierarchy() || IsIgnored(object)) continue;
    auto* trigger = pickup->GetComponent<engine::BoxCollider>();
    if (trigger && !trigger->enabled()) continue;
    if (!itemName.empty()) {
      auto* item = dynamic_cast<ItemPickup*>(pickup);
      if (!item || !item->item || item->item->name != itemName) continue;
    }
    const Vec3 at = object.transform().position();
    // What lies up on a roof or a balcony waits until the story sends the bot climbing.
    if (itemName.empty() && std::abs(at.y - from.y) > kSameLevel) continue;
    const float distance = glm::distance(at, from);
    if (distance < best.distance) best = {engine::Ref<engine::GameObject>(object), at, distance};
  }
  return best;
}

// The base when the quest is done, else where its goal can be met. False when the story asks
// nothing the bot can walk to (a purchase, until it trades).
bool Bot::StoryGoal(engine::Engine& engine, Player& player) {
  StoryQuestManager* story = GameManager::instance->story.Get();
  Quest* quest = story ? story->current() : nullptr;
  if (!quest) return false;
  const Vec3 here = player.transform().position();
  if (quest->completed) {
    const Vec3 base = story->transform().position();
    target_ = {engine::Ref<engine::GameObject>(story->gameObject()), base,
               BotWalker::FlatDistance(here, base)};
    // Standing in the base when the quest got done opens nothing: out and in again.
    if (leaveBaseSeconds_ > seconds_) {
      walker_.WalkTo(fleeFrom_, 0.5f);
      return true;
    }
    if (target_.distance < 1.5f) atBaseSeconds_ += kDecisionSeconds;
    if (atBaseSeconds_ > 2) {
      atBaseSeconds_ = 0;
      leaveBaseSeconds_ = seconds_ + 3;
      fleeFrom_ = base + engine::Normalize(Vec3(-base.x, 0, -base.z)) * 6.0f;
    }
    walker_.WalkTo(base, 0.5f);
    return true;
  }
  atBaseSeconds_ = 0;
  Target goal;
  if (auto* defeat = dynamic_cast<DefeatEnemyGoal*>(quest->goal)) {
    goal = NearestZombie(engine, player, int(defeat->requiredEnemyType), true);
  } else if (auto* collect = dynamic_cast<CollectItemGoal*>(quest->goal)) {
    goal =
        collect->requiredItem ? NearestPickup(engine, here, collect->requiredItem->name) : Target{};
    // Zombies carry what is not lying around.
    if (!goal.object) goal = NearestZombie(engine, player, kAnyKind, true);
  }
  if (dynamic_cast<BuyItemGoal*>(quest->goal)) {
    untilTrade_ = 0;
    return TradeGoal(engine, here, true);
  }
  if (!goal.object) return false;
  target_ = goal;
  walker_.WalkTo(goal.position, 0.5f);
  return true;
}

void Bot::Explore(engine::Engine& engine, const Vec3& from) {
  if (walker_.walking() && !walker_.arrived() && !walker_.gaveUp() && !target_.object) return;
  target_ = {};
  if (auto goal = map_.NextGoal(engine.System<engine::NavMesh>(), from, random_)) {
    target_.position = *goal;
    walker_.WalkTo(*goal, 2);
  }
}

// Every way out failed: what the bot was after is left alone for a while.
void Bot::GiveUpGoal() {
  engine::Log::Info("bot: stuck " + walker_.lastStuck() + "; giving up");
  if (target_.object)
    ignored_.push_back({target_.object, seconds_ + kIgnoreSeconds});
  else
    map_.GiveUp(walker_.goal());
  walker_.Stop();
}

bool Bot::StoryWants(const engine::GameObject& object) {
  const StoryQuestManager* story = GameManager::instance->story.Get();
  const Quest* quest = story ? story->current() : nullptr;
  const auto* collect = quest ? dynamic_cast<const CollectItemGoal*>(quest->goal) : nullptr;
  const auto* pickup = object.GetComponent<ItemPickup>();
  return collect && collect->requiredItem && pickup && pickup->item &&
         pickup->item->name == collect->requiredItem->name;
}

bool Bot::IsIgnored(const engine::GameObject& object) const {
  for (const Ignored& i : ignored_)
    if (i.object.Get() == &object) return true;
  return false;
}

void Bot::Walk(engine::Engine& engine, Player& player, float deltaTime,
               std::vector<InputEvent>& input) {
  PlayerController& controller = *player.controller;
  const Vec3 here = player.transform().position();
  const BotWalker::Push push =
      walker_.Steer(engine.System<engine::NavMesh>(), here, deltaTime, random_);
  longestStill_ = std::max(longestStill_, walker_.stillSeconds());
  const engine::Transform& root = controller.transform();
  SetStick(Vec2(glm::dot(push.direction, root.right()), glm::dot(push.direction, root.forward())),
           input);
  if (push.up)
    engine::Log::Info("bot: jumps up toward " + At(walker_.goal()) + " at " +
                      std::to_string(seconds_) + " s");
  else if (push.jump || push.roll)
    engine::Log::Info("bot: stuck " + walker_.lastStuck() + (push.jump ? "; jumps" : "; rolls"));
  if (push.jump) TapButton(engine, "Jump Button");
  if (push.roll) TapButton(engine, "Roll Button");

  // The weapons strike on their own once a zombie is in reach; one standing where they do not
  // turn to it (just above or below) needs the fire button.
  const bool close =
      need_ == Need::Fight && target_.object &&
      glm::distance(target_.object->transform().position(), here) < kMeleeReach - 0.5f;
  HoldFire(engine, close && !controller.target, input);
  untilWeaponTap_ -= deltaTime;
  if (close && !controller.weaponReady && !controller.isClimbing && untilWeaponTap_ <= 0) {
    untilWeaponTap_ = 2;
    TapButton(engine, "Weapon Button");
  }
}

void Bot::HoldFire(engine::Engine& engine, bool held, std::vector<InputEvent>& input) {
  if (held == (fireFinger_ >= 0)) return;
  if (!held) {
    input.push_back({Kind::TouchEnd, fireFinger_});
    fireFinger_ = -1;
    return;
  }
  engine::RectTransform* button = ScreenTaps::FindByName(engine.scene(), "Fire Button");
  if (!button) return;
  if (auto at = ScreenTaps::TapPoint(*button)) {
    fireFinger_ = kFireFinger;
    input.push_back({Kind::TouchBegin, fireFinger_, *at});
  }
}

void Bot::SetStick(Vec2 stick, std::vector<InputEvent>& input) {
  if (glm::length(stick) > 1) stick = engine::Normalize(stick);
  if (stick == stick_) return;
  stick_ = stick;
  input.push_back({Kind::Stick, 0, stick});
}

bool Bot::TapButton(engine::Engine& engine, const char* name) {
  if (taps_.busy()) return false;
  engine::RectTransform* button = ScreenTaps::FindByName(engine.scene(), name);
  return button && taps_.Tap(*button);
}

// Standing in one place for long, whatever the reason (a fight that drags on, a goal that
// cannot be walked to), is worth a line: that is where a run gets stuck.
void Bot::NoteStillness(const Player& player, float deltaTime) {
  const Vec3 here = player.transform().position();
  if (glm::distance(here, stillAt_) >= 1) {
    stillAt_ = here;
    stillFor_ = 0;
    return;
  }
  constexpr float kLongStill = 8;
  stillFor_ += deltaTime;
  if (stillFor_ >= kLongStill && stillFor_ - deltaTime < kLongStill) {
    static const char* const kNeeds[] = {"nothing", "a screen",  "fleeing", "fighting",
                                         "looting", "the story", "trading", "exploring"};
    char line[160];
    std::snprintf(line, sizeof line, "bot: still %.0f s at %s while %s%s", kLongStill,
                  At(here).c_str(), kNeeds[int(need_)], player.isDefeated ? " (defeated)" : "");
    engine::Log::Info(line);
  }
}

// What a screen task got done, and whether it ran out of tries, in the log.
void Bot::NoteTaskEnd() const {
  auto* screen = dynamic_cast<ScreenTask*>(task_.get());
  if (!screen) return;
  char line[128];
  int n = std::snprintf(line, sizeof line, "bot: screen done at %.1f s", seconds_);
  if (auto* bag = dynamic_cast<InventoryTask*>(screen))
    n += std::snprintf(line + n, sizeof line - size_t(n), ", healed %d, equipped %d", bag->healed(),
                       bag->equipped());
  if (auto* tree = dynamic_cast<UpgradeTask*>(screen))
    n += std::snprintf(line + n, sizeof line - size_t(n), ", %d points spent", tree->spent());
  if (screen->gaveUp()) std::snprintf(line + n, sizeof line - size_t(n), " (gave up)");
  engine::Log::Info(line);
}

// The moments a run is judged by, in the log.
void Bot::NoteMilestones(Player& player) {
  char line[160];
  if (StoryQuestManager* story = GameManager::instance->story.Get();
      story && story->currentQuest != storyQuest_) {
    if (storyQuest_ >= 0) {
      std::snprintf(line, sizeof line, "bot: story quest %d at %.1f s", story->currentQuest,
                    seconds_);
      engine::Log::Info(line);
    }
    storyQuest_ = story->currentQuest;
  }
  if (StoryQuestManager* story = GameManager::instance->story.Get();
      story && story->current() && story->current()->completed && questDone_ != storyQuest_) {
    questDone_ = storyQuest_;
    std::snprintf(line, sizeof line, "bot: quest %d done at %.1f s", questDone_, seconds_);
    engine::Log::Info(line);
  }
  if (player.isDefeated && !defeated_) {
    engine::Log::Info("bot: defeated at " + At(player.transform().position()));
  }
  defeated_ = player.isDefeated;
  if (player.level != level_) {
    if (level_ > 0) {
      std::snprintf(line, sizeof line, "bot: level %d at %.1f s", player.level, seconds_);
      engine::Log::Info(line);
    }
    level_ = player.level;
  }
}
