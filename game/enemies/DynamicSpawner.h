#pragma once
// A point that travels with the player at a fixed offset in world axes and drops zombies one
// metre from it towards the player, wherever that point sees the player, stands above ground
// and has room above. It keeps a list of the zombies it placed, up to its day or night limit;
// when the limit falls at daybreak the oldest shrink away, one a frame. Day counts down three
// times slower, and each period varies a little around the authored one.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

class DynamicSpawner : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> prefabs;  // templates
  float spawnPeriod = 0;
  float defaultPeriod = 0;
  int maxDayCount = 0;
  int maxNightCount = 0;
  float toSpawn = 0;
  engine::Vec3 offset{0.0f};
  std::vector<engine::Ref<engine::GameObject>> zombies;  // oldest first

  void Start() override;
  void Update() override;

  // Takes the zombie off the list, shrinks it away and destroys it; started on the routine
  // scheduler.
  engine::Routine RemoveZombie(engine::GameObject& zombie);

 private:
  bool CanSpawnAt(const engine::Vec3& playerPosition, const engine::Vec3& towardsPlayer) const;
  void VaryPeriod();
};
