#pragma once
// The kinds of zombie and their display names, shared by zombies and defeat goals.

#include <cstdint>
#include <map>
#include <string>

class GlobalEnemyManager {
 public:
  enum class EnemyType : int32_t {
    ZOMBIE_COMMON = 0,
    ZOMBIE_RUNNER = 1,
    ZOMBIE_TANK = 2,
    ZOMBIE_BERSERK = 3,
    ZOMBIE_POLICEMAN = 4,
    ZOMBIE_PHANTOM = 5,
    ZOMBIE_MUTANT = 6,
    ZOMBIE_ZERO_THREE = 7,
    ZOMBIE_DESTROYER = 8,
    ZOMBIE_BOMBER = 9,
  };

  static const std::map<EnemyType, std::string> EnemyNames;
};
