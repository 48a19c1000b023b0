/*
 * Deals one fixed hit each time an enemy-layer collider enters; staying inside adds nothing until
 * it enters again.
 */
#include "game/combat/Flame.h"

#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/enemies/Zombie.h"

LR_COMPONENT(Flame) {}

namespace {
constexpr int kEnemyLayer = 6;
constexpr float kBurn = 1;
}  // namespace

void Flame::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().layer != kEnemyLayer) return;
  if (Zombie* zombie = Zombie::Of(other)) zombie->GetDamage(kBurn);
}
