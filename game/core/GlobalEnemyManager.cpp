/*
 * Gives each kind of zombie two texts: a display name and the enumerator name registered for
 * reflection. A new kind needs an entry in both lists.
 */
#include "game/core/GlobalEnemyManager.h"

#include "engine/data/Reflection.h"

using EnemyType = GlobalEnemyManager::EnemyType;

// The map is const, so operator[] is not available, and at() throws for a kind left out. Display
// names need not resemble the enumerator: ZOMBIE_ZERO_THREE reads "Object 03".
const std::map<EnemyType, std::string> GlobalEnemyManager::EnemyNames = {
    {EnemyType::ZOMBIE_COMMON, "Zombie"},
    {EnemyType::ZOMBIE_RUNNER, "Runner"},
    {EnemyType::ZOMBIE_TANK, "Tank"},
    {EnemyType::ZOMBIE_BERSERK, "Berserk"},
    {EnemyType::ZOMBIE_POLICEMAN, "Policeman"},
    {EnemyType::ZOMBIE_PHANTOM, "Phantom"},
    {EnemyType::ZOMBIE_MUTANT, "Mutant"},
    {EnemyType::ZOMBIE_ZERO_THREE, "Object 03"},
    {EnemyType::ZOMBIE_DESTROYER, "Infected destroyer"},
    {EnemyType::ZOMBIE_BOMBER, "Bomber"},
};

LR_ENUM(EnemyType, {"ZOMBIE_COMMON", EnemyType::ZOMBIE_COMMON},
        {"ZOMBIE_RUNNER", EnemyType::ZOMBIE_RUNNER}, {"ZOMBIE_TANK", EnemyType::ZOMBIE_TANK},
        {"ZOMBIE_BERSERK", EnemyType::ZOMBIE_BERSERK},
        {"ZOMBIE_POLICEMAN", EnemyType::ZOMBIE_POLICEMAN},
        {"ZOMBIE_PHANTOM", EnemyType::ZOMBIE_PHANTOM}, {"ZOMBIE_MUTANT", EnemyType::ZOMBIE_MUTANT},
        {"ZOMBIE_ZERO_THREE", EnemyType::ZOMBIE_ZERO_THREE},
        {"ZOMBIE_DESTROYER", EnemyType::ZOMBIE_DESTROYER},
        {"ZOMBIE_BOMBER", EnemyType::ZOMBIE_BOMBER});
