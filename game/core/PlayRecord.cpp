/*
 * Keeps figures on one run of play: kills, pickups, money, deaths, quest times and the longest
 * idle stretches. Some arrive as global events, while the rest come from Update, which compares a
 * snapshot of the player and story with the previous frame's. Both paths call Progress, which
 * closes the current stretch without progress. Durations use unscaled time, so a pause still
 * counts towards that stretch, though not towards standing still.
 */
#include "game/core/PlayRecord.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalEventManager.h"
#include "game/enemies/Zombie.h"
#include "game/player/Player.h"
#include "game/quests/Quest.h"
#include "game/quests/StoryQuestManager.h"

using engine::Vec3;

LR_COMPONENT(PlayRecord) {}

namespace {

constexpr float kStillDistance = 1;        // metres that count as moving
constexpr float kSightDistance = 30;       // metres within which a zombie in view counts as seen
constexpr double kZombieLookPeriod = 0.2;  // a scene-wide search, not every frame

// Falls back to a scene search, so the record also works in a scene without a manager.
Player* ThePlayer(engine::Scene& scene) {
  if (GameManager::instance && GameManager::instance->player)
    return GameManager::instance->player.Get();
  return scene.FindObjectOfType<Player>();
}

// The story quests completed: those before the current one, and the current one once done.
int CompletedQuests(const StoryQuestManager* story) {
  if (!story) return 0;
  const Quest* quest = story->current();
  // With currentQuest 2 and that quest completed the result is 3. It is still 3 once the story
  // moves on to an unfinished quest 3, so no quest counts twice.
  return story->currentQuest + (quest && quest->completed ? 1 : 0);
}

}  // namespace

// The static event lists can outlive this component. Listeners hold only a weak pointer to self_,
// so after destruction lock() fails and they do nothing.
PlayRecord::PlayRecord() : self_(std::make_shared<PlayRecord*>(this)) {}

PlayRecord::~PlayRecord() = default;

void PlayRecord::Awake() {
  std::weak_ptr<PlayRecord*> self = self_;
  GlobalEventManager::OnEnemyKilled.AddListener([self](GlobalEnemyManager::EnemyType type) {
    if (auto record = self.lock()) {
      ++(*record)->killsByKind[type];
      (*record)->Progress();
    }
  });
  GlobalEventManager::OnItemPickedUp.AddListener([self](Item*) {
    if (auto record = self.lock()) {
      ++(*record)->itemsPickedUp;
      (*record)->Progress();
    }
  });
  // A purchase also shows as money spent; a craft shows only here.
  GlobalEventManager::OnItemCrafted.AddListener([self](Item*) {
    if (auto record = self.lock()) (*record)->Progress();
  });
}

void PlayRecord::Update() {
  const double dt = engine::Time::unscaledDeltaTime();
  // Added before the player is looked up, so the stretch also grows while there is no player.
  sinceProgress_ += dt;
  Player* player = ThePlayer(gameObject().scene());
  if (!player) return;
  const StoryQuestManager* story = GameManager::instance
                                       ? GameManager::instance->story.Get()
                                       : gameObject().scene().FindObjectOfType<StoryQuestManager>();
  Compare(Look(*player, story));
  WatchStillness(*player, dt);
  // The search stops for good once a first zombie has been seen.
  if (!firstZombieSeenSeconds) LookForZombies(*player);
}

int PlayRecord::kills() const {
  int total = 0;
  for (const auto& [type, count] : killsByKind) total += count;
  return total;
}

// Includes the stretch still running: with 40 s recorded and 55 s since the last progress, the
// answer is 55.
double PlayRecord::longestWithoutProgress() const {
  return std::max(longestWithoutProgressSeconds, sinceProgress_);
}

double PlayRecord::longestStill() const {
  return std::max(longestStillSeconds, still_);
}

void PlayRecord::Progress() {
  // The running stretch must be recorded before it is reset, or it would be lost.
  longestWithoutProgressSeconds = longestWithoutProgress();
  sinceProgress_ = 0;
}

PlayRecord::Seen PlayRecord::Look(const Player& player, const StoryQuestManager* story) const {
  Seen now;
  now.money = player.money;
  now.xp = player.xp;
  now.level = player.level;
  now.levelPoints = player.upgrades ? player.upgrades->levelPoints : 0;
  now.defeated = player.isDefeated;
  now.storyQuest = story ? story->currentQuest : 0;
  now.questsDone = CompletedQuests(story);
  return now;
}

// The first frame only sets the baseline: what a loaded save brought is not this run's doing.
void PlayRecord::Compare(const Seen& now) {
  if (!last_) {
    last_ = now;
    return;
  }
  // Refers into last_, so last_ may be overwritten only at the end.
  const Seen& was = *last_;
  // Only the net change of a frame is seen: earning 50 and spending 30 within one frame counts as
  // 20 earned.
  if (now.money > was.money) moneyEarned += now.money - was.money;
  if (now.money < was.money) moneySpent += was.money - now.money;
  // Counts the change to defeated, not each frame spent in that state.
  if (now.defeated && !was.defeated) ++deaths;
  // Going from 2 to 4 quests done adds two entries with the same time, and a falling count adds
  // none.
  for (int quest = was.questsDone; quest < now.questsDone; ++quest)
    questsCompletedAt.push_back(engine::Time::unscaledTimeAsDouble());
  // Level points count only when they fall, that is, when they are spent. A death alone is not
  // progress.
  if (now.money != was.money || now.xp != was.xp || now.level != was.level ||
      now.levelPoints < was.levelPoints || now.storyQuest != was.storyQuest ||
      now.questsDone != was.questsDone)
    Progress();
  last_ = now;
}

void PlayRecord::WatchStillness(const Player& player, double dt) {
  const Vec3 at = player.transform().position();
  // Measured from where the stretch began, not from the last frame. Three steps of 0.4 m in a line
  // end it, while pacing within a metre does not.
  if (engine::Distance(at, stillAt_) >= kStillDistance) {
    longestStillSeconds = longestStill();
    still_ = 0;
    stillAt_ = at;
    return;
  }
  const bool screenOpen = GameManager::instance && GameManager::instance->uiOpened;
  // An open screen or stopped time pauses the count without resetting it.
  if (!screenOpen && engine::Time::timeScale() > 0) still_ += dt;
}

// Seen: alive, near, inside the camera's view and not behind a wall.
void PlayRecord::LookForZombies(const Player& player) {
  const double now = engine::Time::unscaledTimeAsDouble();
  if (now < nextZombieLook_) return;
  // Set before the camera test, so a missing camera is also retried only after the period.
  nextZombieLook_ = now + kZombieLookPeriod;
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const Vec3 eye = player.transform().position() + Vec3(0, 1.5f, 0);
  for (Zombie* zombie : gameObject().scene().FindObjectsOfType<Zombie>()) {
    if (zombie->health <= 0) continue;
    const Vec3 chest = zombie->transform().position() + Vec3(0, 1, 0);
    const float distance = engine::Distance(eye, chest);
    // The lower bound keeps the division by distance below from blowing up.
    if (distance > kSightDistance || distance < 1e-3f) continue;
    const Vec3 view = camera->WorldToViewportPoint(chest);
    // Viewport coordinates run from 0 to 1 inside the picture, and a z of zero or less lies behind
    // the camera.
    if (view.z <= 0 || view.x < 0 || view.x > 1 || view.y < 0 || view.y > 1) continue;
    engine::RaycastHit hit;
    // The ray runs from the player's eye, not from the camera. A hit blocks only if it is more
    // than 0.3 m short of the chest and not on this zombie itself: at 10 m, a wall at 9.5 m blocks
    // and one at 9.8 m does not. Another zombie in between blocks too.
    const bool blocked = engine::Physics::Raycast(eye, (chest - eye) / distance, hit, distance,
                                                  engine::Physics::kDefaultRaycastLayers, false) &&
                         hit.distance < distance - 0.3f &&
                         hit.collider->GetComponent<Zombie>() != zombie &&
                         Zombie::Of(*hit.collider) != zombie;
    if (blocked) continue;
    firstZombieSeenSeconds = now;
    return;
  }
}
