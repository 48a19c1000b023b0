#pragma once
// What both kinds of spawner do alike: pick the zombie to place, and take back a zombie they
// no longer want, which shrinks away, paying no experience and raising no kill event.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

namespace zombieSpawning {

// One of `prefabs`, uniformly; nullptr when there is none.
engine::GameObject* PickTemplate(const std::vector<engine::Ref<engine::GameObject>>& prefabs);

// Shrinks the zombie to a speck over 0.55 s and destroys it 0.5 s in. Started on the routine
// scheduler to end with the zombie, so that a zombie destroyed meanwhile simply ends it.
engine::Routine ShrinkAway(engine::Ref<engine::GameObject> zombie);

// A zombie already killed: its own defeat pays its experience and then takes it away, so a
// spawner neither counts it as living nor retires it.
bool Fallen(const engine::GameObject& zombie);

// The population a spawner keeps: the night one while the hub's night flag is set.
int Limit(int maxDayCount, int maxNightCount);

}  // namespace zombieSpawning
