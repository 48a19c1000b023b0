/*
 * Keeps a population of zombies as children of this object, so the child count is the only tally.
 * Each frame first sheds any surplus over the current limit, then counts down to the next zombie
 * if the player is at middle distance. Fallen zombies still count until they are destroyed, which
 * delays their replacement.
 */
#include "game/enemies/Spawner.h"

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/core/GameManager.h"
#include "game/enemies/ZombieSpawning.h"
#include "game/player/Player.h"

LR_COMPONENT(Spawner) {
  type.Field("prefabs", &Spawner::prefabs);
  type.Field("maxDayCount", &Spawner::maxDayCount);
  type.Field("maxNightCount", &Spawner::maxNightCount);
  type.Field("spawnPeriod", &Spawner::spawnPeriod);
  type.Field("toSpawn", &Spawner::toSpawn);
  type.Method("DestroySelf", &Spawner::DestroySelf);
}

void Spawner::Update() {
  const int limit = zombieSpawning::Limit(maxDayCount, maxNightCount);
  engine::Transform& self = transform();

  // The fallen are passed over: their defeat still has their experience to pay.
  for (int i = 0; self.childCount() > limit && i < self.childCount();) {
    engine::GameObject& zombie = self.GetChild(i)->gameObject();
    if (zombieSpawning::Fallen(zombie)) {
      ++i;
      continue;
    }
    // Detaching lowers childCount at once and moves the next child to index i. Otherwise the loop
    // would pick the same zombie forever.
    zombie.transform().SetParent(nullptr);
    engine::Routines::Start(RemoveZombie(zombie), &zombie);
  }

  const GameManager* hub = GameManager::instance;
  if (!hub || !hub->player) return;
  const float d = engine::Distance(hub->player->transform().position(), self.position());
  if (d > 30 || d < 8 || self.childCount() >= limit) return;

  const float dt = engine::Time::deltaTime();
  // A spawnPeriod of 9 lasts 3 seconds at night. Out of range or at the limit, the countdown
  // stands still.
  toSpawn -= hub->isNight ? dt * 3 : dt;
  if (toSpawn < 0) {
    if (engine::GameObject* kind = zombieSpawning::PickTemplate(prefabs))
      engine::Instantiate(*kind, self.position(), engine::Identity(), &self);
    toSpawn = spawnPeriod;
  }
}

void Spawner::DestroySelf() {
  engine::Destroy(gameObject());
}

engine::Routine Spawner::RemoveZombie(engine::GameObject& zombie) {
  return zombieSpawning::ShrinkAway(&zombie);
}
