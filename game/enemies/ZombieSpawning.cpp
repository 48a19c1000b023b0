/*
 * Helpers for spawners that hold no state of their own: each answers from its arguments, the
 * zombie's component or the hub.
 */
#include "game/enemies/ZombieSpawning.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/enemies/Zombie.h"

namespace zombieSpawning {

engine::GameObject* PickTemplate(const std::vector<engine::Ref<engine::GameObject>>& prefabs) {
  if (prefabs.empty()) return nullptr;
  // The empty check comes first because any index into an empty vector would be out of bounds.
  return prefabs[engine::Random::Range(0, static_cast<int>(prefabs.size()))].Get();
}

engine::Routine ShrinkAway(engine::Ref<engine::GameObject> zombie) {
  if (!zombie) co_return;
  engine::Tween::Scale(zombie->transform(), engine::Vec3(0.01f), 0.55f)
      .SetEase(engine::Ease::OutBack);
  co_await engine::WaitSeconds(0.5);
  // Tested again because the zombie may have been destroyed during the wait.
  if (zombie) engine::Destroy(*zombie);
}

bool Fallen(const engine::GameObject& zombie) {
  const Zombie* body = zombie.GetComponent<Zombie>();
  return body && body->health <= 0;
}

int Limit(int maxDayCount, int maxNightCount) {
  const GameManager* hub = GameManager::instance;
  // Without a hub the day limit applies.
  return hub && hub->isNight ? maxNightCount : maxDayCount;
}

}  // namespace zombieSpawning
