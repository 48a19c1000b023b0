#pragma once
// Poison in a zombie struck by a poisoned melee blow: it loses damagePerTick health once a
// second, kTicks times. A blow on a zombie already poisoned starts the count again instead of
// adding a second dose, so steady blows poison at most damagePerTick a second.

#include "engine/core/Component.h"

class Zombie;

class Poison : public engine::Component {
 public:
  static constexpr int kTicks = 3;
  static constexpr float kTickSeconds = 1;

  float damagePerTick = 0;
  int ticksLeft = 0;
  float untilTick = 0;  // game seconds to the next tick

  // Poisons the zombie with `damage` a tick, or renews the poison it has.
  static void Apply(Zombie& zombie, int damage);

  void Update() override;
};
