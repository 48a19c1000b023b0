#pragma once
// Keeps a few pickups lying at its spots while the player is near: one per spot, up to the day
// or the night limit, at most one new one per spawnPeriod. When the limit drops at a change
// of day and night, the surplus shrinks away.

#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

class ItemSpawner : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Transform>> locations;  // a spot holds one pickup, as its child
  std::vector<engine::Ref<engine::GameObject>> prefabs;   // pickup templates
  int maxDayCount = 0;
  int maxNightCount = 0;
  float spawnPeriod = 0;
  float toSpawn = 0;  // countdown to the next spawn

  void Update() override;

  int GetChildCount() const;
  engine::Routine RemoveItem(engine::Ref<engine::GameObject> item);
  void DestroySelf();

 private:
  void TrimTo(int limit);
  void Spawn(engine::Transform& spot);
};
