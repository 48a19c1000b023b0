#include "game/items/ItemHeal.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"

LR_ASSET(ItemHeal) {
  type.Base<Item>();
  type.Field("HPCount", &ItemHeal::HPCount);
  type.Field("healIndicator", &ItemHeal::healIndicator);
}

// Taken even at full health: the effect shows and the unit is spent.
bool ItemHeal::Use() {
  Player* player = GameManager::instance ? GameManager::instance->player.Get() : nullptr;
  if (!player) return false;
  if (healIndicator)
    engine::Instantiate(*healIndicator, player->transform().position(), engine::Identity());
  // The healing upgrades add to every item.
  player->Heal(HPCount + player->healBonus);
  return true;
}
