/*
 * Each frame trims the pickups to the current day or night limit, then counts down and spawns at a
 * randomly drawn spot. No list of live pickups is kept: the children of the spots are the only
 * record, so one that leaves its spot frees the place by itself.
 */
#include "game/items/ItemSpawner.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"

using engine::Vec3;

LR_COMPONENT(ItemSpawner) {
  type.Field("locations", &ItemSpawner::locations);
  type.Field("prefabs", &ItemSpawner::prefabs);
  type.Field("maxDayCount", &ItemSpawner::maxDayCount);
  type.Field("maxNightCount", &ItemSpawner::maxNightCount);
  type.Field("spawnPeriod", &ItemSpawner::spawnPeriod);
  type.Method("DestroySelf", &ItemSpawner::DestroySelf);
}

void ItemSpawner::Update() {
  GameManager* hub = GameManager::instance;
  if (!hub) return;
  const int limit = hub->isNight ? maxNightCount : maxDayCount;
  // Trimming comes before the distance test, so a surplus goes even while the player is far away.
  TrimTo(limit);

  if (!hub->player) return;
  const float d = engine::Distance(hub->player->transform().position(), transform().position());
  // Outside 3.75 to 30 units, or at the limit, toSpawn stands still. After the spawn that reaches
  // the limit, the wait for a replacement therefore starts only once a pickup is gone.
  if (d > 30 || d < 3.75f || GetChildCount() >= limit) return;

  toSpawn -= engine::Time::deltaTime();
  if (toSpawn >= 0 || locations.empty() || prefabs.empty()) return;

  // An occupied spot spends the frame; the countdown stays run out, so the next frame draws
  // again.
  engine::Transform* spot =
      locations[engine::Random::Range(0, static_cast<int>(locations.size()))].Get();
  if (!spot || spot->childCount() > 0) return;
  Spawn(*spot);
  toSpawn = spawnPeriod;
}

int ItemSpawner::GetChildCount() const {
  int held = 0;
  for (const auto& spot : locations)
    if (spot) held += spot->childCount();
  return held;
}

// The last spot's pickup goes first. Detached, it no longer counts while it shrinks.
void ItemSpawner::TrimTo(int limit) {
  // Detaching lowers GetChildCount at once: with five held and a limit of two, three go in this
  // one call.
  for (auto spot = locations.rbegin(); spot != locations.rend() && GetChildCount() > limit;
       ++spot) {
    while (*spot && (*spot)->childCount() > 0 && GetChildCount() > limit) {
      engine::Transform* pickup = (*spot)->GetChild((*spot)->childCount() - 1);
      pickup->SetParent(nullptr);
      engine::Routines::Start(RemoveItem(&pickup->gameObject()), &pickup->gameObject());
    }
  }
}

void ItemSpawner::Spawn(engine::Transform& spot) {
  const engine::GameObject* prefab =
      prefabs[engine::Random::Range(0, static_cast<int>(prefabs.size()))].Get();
  if (!prefab) return;
  engine::GameObject& made =
      engine::Instantiate(*prefab, spot.position(), prefab->transform().localRotation());
  made.transform().SetParent(&spot);
  // Read after parenting, since these angles are relative to the spot; only z is replaced.
  Vec3 angles = made.transform().localEulerAngles();
  angles.z = static_cast<float>(engine::Random::Range(0, 360));
  made.transform().SetLocalEulerAngles(angles);
}

engine::Routine ItemSpawner::RemoveItem(engine::Ref<engine::GameObject> item) {
  if (!item) co_return;
  engine::Tween::Scale(item->transform(), Vec3(0.01f), 0.55f).SetEase(engine::Ease::OutBack);
  // The wait ends 0.05 s before the tween would. The reference is tested again because the pickup
  // may have been destroyed meanwhile.
  co_await engine::WaitSeconds(0.5);
  if (item) engine::Destroy(*item);
}

void ItemSpawner::DestroySelf() {
  engine::Destroy(gameObject());
}
