#pragma once
// A fixed point that keeps zombies alive around it while the player is at middle distance
// (8 to 30 m): up to its day or night limit, as its children, which wander around it. When
// the limit falls at daybreak the surplus shrinks away. Night counts down three times faster.

#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

class Spawner : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> prefabs;  // templates
  int maxDayCount = 0;
  int maxNightCount = 0;
  float spawnPeriod = 0;
  float toSpawn = 0;

  void Update() override;

  // Destroys the spawner with the zombies it keeps.
  void DestroySelf();
  // Shrinks the zombie away and destroys it; started on the routine scheduler.
  engine::Routine RemoveZombie(engine::GameObject& zombie);
};
