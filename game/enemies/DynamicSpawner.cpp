#include "game/enemies/DynamicSpawner.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/core/GameManager.h"
#include "game/enemies/ZombieSpawning.h"
#include "game/player/Player.h"

using engine::Vec3;

namespace {
constexpr int kRoomLayerMask = 1 << engine::Physics::kIgnoreRaycastLayer;
}  // namespace

LR_COMPONENT(DynamicSpawner) {
  type.Field("prefabs", &DynamicSpawner::prefabs);
  type.Field("spawnPeriod", &DynamicSpawner::spawnPeriod);
  type.Field("defaultPeriod", &DynamicSpawner::defaultPeriod);
  type.Field("maxDayCount", &DynamicSpawner::maxDayCount);
  type.Field("maxNightCount", &DynamicSpawner::maxNightCount);
  type.Field("toSpawn", &DynamicSpawner::toSpawn);
  type.Field("offset", &DynamicSpawner::offset);
  type.Field("zombies", &DynamicSpawner::zombies);
}

void DynamicSpawner::Start() {
  // Authored below the player, its place there is its offset from the player from now on.
  offset = transform().localPosition();
  transform().SetParent(nullptr);
  defaultPeriod = spawnPeriod;
  zombies.clear();
}

void DynamicSpawner::Update() {
  const GameManager* hub = GameManager::instance;
  if (!hub || !hub->player) return;
  const Vec3 playerPosition = hub->player->transform().position();
  transform().SetPosition(playerPosition + offset);

  // Zombies killed elsewhere leave the list as they fall, so that it counts the living and
  // stays as short as the limit, and a falling one is never retired before it pays.
  std::erase_if(zombies, [](const engine::Ref<engine::GameObject>& z) {
    return !z || zombieSpawning::Fallen(*z);
  });
  const int limit = zombieSpawning::Limit(maxDayCount, maxNightCount);
  if (static_cast<int>(zombies.size()) > limit) {
    engine::GameObject& oldest = *zombies.front();
    engine::Routines::Start(RemoveZombie(oldest), &oldest);
  }

  const float dt = engine::Time::deltaTime();
  toSpawn -= hub->isNight ? dt : dt / 3;
  if (toSpawn > 0) return;

  const Vec3 position = transform().position();
  const Vec3 u = engine::Normalize(playerPosition - position);
  if (!CanSpawnAt(playerPosition, u)) return;  // tried again next frame

  engine::GameObject* kind = zombieSpawning::PickTemplate(prefabs);
  if (!kind) return;
  engine::GameObject& zombie = engine::Instantiate(*kind, position + u, engine::Identity());
  toSpawn = spawnPeriod;
  VaryPeriod();
  zombies.push_back(&zombie);
}

// The point must see the player, stand at most a metre above ground, and have free room
// above the place one metre towards the player.
bool DynamicSpawner::CanSpawnAt(const Vec3& playerPosition, const Vec3& towardsPlayer) const {
  using engine::Physics::kDefaultRaycastLayers;
  const Vec3 position = transform().position();
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(position, playerPosition - position, hit, INFINITY,
                                kDefaultRaycastLayers) ||
      !hit.collider->gameObject().CompareTag("Player"))
    return false;
  if (!engine::Physics::Raycast(position, engine::vec3::down, 1, kDefaultRaycastLayers))
    return false;
  return !engine::Physics::SphereCast(position + towardsPlayer, 0.25f, engine::vec3::up, hit, 5,
                                      kRoomLayerMask);
}

void DynamicSpawner::VaryPeriod() {
  float p = spawnPeriod * engine::Random::Range(0.8f, 1.2f);
  if (p < 0.6f * defaultPeriod || p > 1.4f * defaultPeriod) p = defaultPeriod;
  spawnPeriod = p;
}

engine::Routine DynamicSpawner::RemoveZombie(engine::GameObject& zombie) {
  std::erase_if(zombies,
                [&](const engine::Ref<engine::GameObject>& z) { return z.Get() == &zombie; });
  return zombieSpawning::ShrinkAway(&zombie);
}
