#pragma once
// A climbable object: its colliders are tagged "Wall", its height class decides which climbing
// upgrade the player needs, and its wall limiters exist only while it is being climbed.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Wall : public engine::Component {
 public:
  enum class WallLevel { LOW = 0, MIDDLE = 1, HIGH = 2, HIGHEST = 3 };

  WallLevel wallLevel = WallLevel::LOW;
  std::vector<engine::Ref<engine::GameObject>> wallLimiters;

  void StartClimbing();
  void EndClimbing();
};
