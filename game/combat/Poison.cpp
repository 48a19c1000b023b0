/*
 * Keeps one reusable component on the zombie: Apply adds or refreshes and enables it, and Update
 * ticks it down, then disables it.
 */
#include "game/combat/Poison.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "game/enemies/Zombie.h"

LR_COMPONENT(Poison) {
  type.Field("damagePerTick", &Poison::damagePerTick);
  type.Field("ticksLeft", &Poison::ticksLeft);
  type.Field("untilTick", &Poison::untilTick);
}

void Poison::Apply(Zombie& zombie, int damage) {
  if (damage <= 0 || zombie.health <= 0) return;
  Poison* poison = zombie.GetComponent<Poison>();
  if (!poison) poison = zombie.gameObject().AddComponent<Poison>();
  // A weaker blow never lowers a running dose: 5 stays 5 after a 3. A spent dose counts as 0.
  poison->damagePerTick =
      std::max(poison->ticksLeft > 0 ? poison->damagePerTick : 0.0f, static_cast<float>(damage));
  poison->ticksLeft = kTicks;
  poison->untilTick = kTickSeconds;
  poison->SetEnabled(true);
}

void Poison::Update() {
  Zombie* zombie = GetComponent<Zombie>();
  if (!zombie || zombie->health <= 0) ticksLeft = 0;
  if (ticksLeft <= 0) {
    SetEnabled(false);
    return;
  }
  untilTick -= engine::Time::deltaTime();
  if (untilTick > 0) return;
  // Adding keeps the overshoot: a tick 0.03 late makes the next wait 0.97.
  untilTick += kTickSeconds;
  ticksLeft -= 1;
  zombie->GetDamage(damagePerTick);
}
