/*
 * Switches a wall's limiters on when a climb starts and off when it ends, skipping empty
 * references. Both methods are registered by name along with the fields, and neither looks at the
 * wall's level.
 */
#include "game/player/Wall.h"

#include "engine/data/Reflection.h"

LR_ENUM(Wall::WallLevel, {"LOW", Wall::WallLevel::LOW}, {"MIDDLE", Wall::WallLevel::MIDDLE},
        {"HIGH", Wall::WallLevel::HIGH}, {"HIGHEST", Wall::WallLevel::HIGHEST});

LR_COMPONENT(Wall) {
  type.Field("wallLevel", &Wall::wallLevel);
  type.Field("wallLimiters", &Wall::wallLimiters);
  type.Method("StartClimbing", &Wall::StartClimbing);
  type.Method("EndClimbing", &Wall::EndClimbing);
}

void Wall::StartClimbing() {
  for (const engine::Ref<engine::GameObject>& limiter : wallLimiters)
    if (limiter) limiter->SetActive(true);
}

void Wall::EndClimbing() {
  for (const engine::Ref<engine::GameObject>& limiter : wallLimiters)
    if (limiter) limiter->SetActive(false);
}
