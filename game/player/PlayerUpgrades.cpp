/*
 * Holds a fixed table of upgrades and turns unlocks into changes of the player's numbers. The
 * constructor reads each row's key from the store, fills unlockedUpgrades and runs OnUpgrade for
 * what was bought earlier. A purchase goes from TryUnlockUpgrade, which checks the requirement, to
 * UnlockUpgrade, which spends a point, records the unlock in the map and the store, and ends in
 * the same OnUpgrade. Since most effects add to the current value, each unlocked upgrade has to be
 * applied exactly once to a player that starts from its base numbers.
 */
#include "game/player/PlayerUpgrades.h"

#include "engine/data/Reflection.h"
#include "engine/platform/KeyValueStore.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"

using UpgradeType = PlayerUpgrades::UpgradeType;

namespace {

constexpr const char* kSelectAbility = "Select ability to upgrade";

// One upgrade as data. The name must stay as it is once saves exist, because a renamed row reads a
// key that was never written and comes back locked.
struct UpgradeRow {
  UpgradeType type;
  const char* name;  // also the key in the store
  UpgradeType requirement;
  const char* description;
};

// In the order of their values: the stored unlocks are read and applied in this order.
constexpr UpgradeRow kUpgrades[] = {
    {UpgradeType::None, "None", UpgradeType::None, kSelectAbility},
    {UpgradeType::Health_1, "Health_1", UpgradeType::None, "+5 health"},
    {UpgradeType::Health_2, "Health_2", UpgradeType::Health_1, "+5 health, +1 regeneration"},
    {UpgradeType::Health_3, "Health_3", UpgradeType::Health_2, "+10 health, +1 regeneration"},
    {UpgradeType::Heal_1, "Heal_1", UpgradeType::Health_1, "Healing items restore more health"},
    {UpgradeType::Heal_2, "Heal_2", UpgradeType::Heal_1, "Healing items restore even more health"},
    {UpgradeType::Regeneration_1, "Regeneration_1", UpgradeType::None, kSelectAbility},
    {UpgradeType::Regeneration_2, "Regeneration_2", UpgradeType::None, kSelectAbility},
    {UpgradeType::Melee_1, "Melee_1", UpgradeType::None, "+1 damage for melee weapons"},
    {UpgradeType::Melee_2, "Melee_2", UpgradeType::Melee_1, "+2 damage for melee weapons"},
    {UpgradeType::Melee_3, "Melee_3", UpgradeType::Melee_2, "+3 damage for melee weapons"},
    {UpgradeType::Poison_1, "Poison_1", UpgradeType::Melee_1, "Melee attacks poison enemies"},
    {UpgradeType::Poison_2, "Poison_2", UpgradeType::Poison_1, "Poison deals more damage"},
    {UpgradeType::Vampire_1, "Vampire_1", UpgradeType::Melee_1, "Melee attacks heal you a bit"},
    {UpgradeType::Vampire_2, "Vampire_2", UpgradeType::Vampire_1,
     "Melee attacks heal you stronger"},
    {UpgradeType::Range_1, "Range_1", UpgradeType::None, "+1 damage for ranged weapons"},
    {UpgradeType::Range_2, "Range_2", UpgradeType::Range_1, "+2 damage for ranged weapons"},
    {UpgradeType::Range_3, "Range_3", UpgradeType::Range_2, "+3 damage for ranged weapons"},
    {UpgradeType::Ammo_1, "Ammo_1", UpgradeType::Range_1,
     "There is a chance not to spend ammo when fired"},
    {UpgradeType::Ammo_2, "Ammo_2", UpgradeType::Ammo_1, "Chance not to spend ammo increased"},
    {UpgradeType::Ricochet_1, "Ricochet_1", UpgradeType::Range_1,
     "Bullets have a chance to ricochet at the enemy"},
    {UpgradeType::Ricochet_2, "Ricochet_2", UpgradeType::Ricochet_1,
     "Chance of ricochet increases"},
    {UpgradeType::Climbing_1, "Climbing_1", UpgradeType::None, "Ability to climb medium buildings"},
    {UpgradeType::Climbing_2, "Climbing_2", UpgradeType::Climbing_1,
     "Ability to climb high buildings"},
    {UpgradeType::Climbing_3, "Climbing_3", UpgradeType::Climbing_2,
     "Ability to climb very high buildings"},
    {UpgradeType::Running_1, "Running_1", UpgradeType::None, "Improves running speed"},
    {UpgradeType::Running_2, "Running_2", UpgradeType::Running_1,
     "Improves running speed even further"},
    {UpgradeType::Armor_1, "Armor_1", UpgradeType::None, "+1 armor"},
    {UpgradeType::Armor_2, "Armor_2", UpgradeType::Armor_1, "+2 armor"},
    {UpgradeType::Armor_3, "Armor_3", UpgradeType::Armor_2, "+3 armor"},
    {UpgradeType::Crafting_grenade, "Crafting_grenade", UpgradeType::None, kSelectAbility},
    {UpgradeType::Crafting_medkit, "Crafting_medkit", UpgradeType::None, kSelectAbility},
    {UpgradeType::Crafting_supershotgun, "Crafting_supershotgun", UpgradeType::None,
     kSelectAbility},
};

// Walks the table from the start; nullptr means the type has no row, and the callers supply their
// own fallback for that.
const UpgradeRow* Find(UpgradeType type) {
  for (const UpgradeRow& row : kUpgrades)
    if (row.type == type) return &row;
  return nullptr;
}

// Authored data (event-list arguments, screen wiring) names upgrades as in the store.
[[maybe_unused]] const bool kNamesRegistered = [] {
  // Runs while the program's globals are initialized and pairs each name with its number, so
  // "Melee_1" stands for 8.
  for (const UpgradeRow& row : kUpgrades)
    engine::EnumNames<UpgradeType>::entries.emplace_back(row.name, static_cast<int>(row.type));
  return true;
}();

}  // namespace

// Keeps a pointer to the player, who must therefore outlive this object. The level points stay at
// 0 here.
PlayerUpgrades::PlayerUpgrades(Player& _player) : player(&_player) {
  for (const UpgradeRow& row : kUpgrades) {
    // A missing key reads as 0, and only the value 1, as UnlockUpgrade writes it, counts as
    // unlocked.
    bool unlocked = engine::Store().GetInt(row.name, 0) == 1;
    unlockedUpgrades[row.type] = unlocked;
    // Table order matters: Ammo_2 and Ricochet_2 overwrite the chance set by their first level, so
    // they have to be applied after it.
    if (unlocked) OnUpgrade(row.type);
  }
}

bool PlayerUpgrades::IsUpgradeUnlocked(UpgradeType upgradeType) const {
  // find leaves the map unchanged, where operator[] would add an entry; a type without one counts
  // as locked.
  auto it = unlockedUpgrades.find(upgradeType);
  return it != unlockedUpgrades.end() && it->second;
}

UpgradeType PlayerUpgrades::GetUpgradeRequirement(UpgradeType upgradeType) const {
  const UpgradeRow* row = Find(upgradeType);
  return row ? row->requirement : UpgradeType::None;
}

// Only the direct requirement is looked up: Heal_2 asks for Heal_1, and Heal_1 in turn asks for
// Health_1.
bool PlayerUpgrades::CanUnlock(UpgradeType upgradeType) const {
  if (levelPoints <= 0) return false;
  if (IsUpgradeUnlocked(upgradeType)) return false;
  UpgradeType requirement = GetUpgradeRequirement(upgradeType);
  return requirement == UpgradeType::None || IsUpgradeUnlocked(requirement);
}

bool PlayerUpgrades::TryUnlockUpgrade(UpgradeType upgradeType) {
  // Points are not checked here: the screen offers a purchase only when CanUnlock holds.
  UpgradeType requirement = GetUpgradeRequirement(upgradeType);
  if (requirement != UpgradeType::None && !IsUpgradeUnlocked(requirement)) return false;
  UnlockUpgrade(upgradeType);
  return true;
}

// Checks nothing itself: each call takes a point and applies the effect once more, so what may be
// bought has to be decided before it.
void PlayerUpgrades::UnlockUpgrade(UpgradeType upgradeType) {
  levelPoints -= 1;
  unlockedUpgrades[upgradeType] = true;
  // Reaches the device with the store's next save.
  engine::Store().SetInt(KeyOf(upgradeType), 1);
  OnUpgrade(upgradeType);
}

// Levels of one kind add up: the three Melee levels give 1 + 2 + 3 = 6 damage, the three Health
// levels 5 + 5 + 10 = 20 maximum health.
void PlayerUpgrades::OnUpgrade(UpgradeType upgradeType) {
  // Health is not raised with maxHealth: regeneration fills the difference.
  Player& p = *player;
  switch (upgradeType) {
    case UpgradeType::Health_1:
      p.maxHealth += 5;
      break;
    case UpgradeType::Health_2:
      p.maxHealth += 5;
      // The rate goes down where the description promises more regeneration; Health_2 and Health_3
      // together take 2 off.
      p.regenerationRate -= 1;
      break;
    case UpgradeType::Health_3:
      p.maxHealth += 10;
      p.regenerationRate -= 1;
      break;
    case UpgradeType::Heal_1:
      p.healBonus += 2;
      break;
    case UpgradeType::Heal_2:
      p.healBonus += 3;
      break;
    case UpgradeType::Melee_1:
      p.meleeDamage += 1;
      break;
    case UpgradeType::Melee_2:
      p.meleeDamage += 2;
      break;
    case UpgradeType::Melee_3:
      p.meleeDamage += 3;
      break;
    case UpgradeType::Poison_1:
      p.poisonDamage += 1;
      break;
    case UpgradeType::Poison_2:
      p.poisonDamage += 2;
      break;
    case UpgradeType::Vampire_1:
      p.vampireDamage += 1;
      break;
    case UpgradeType::Vampire_2:
      p.vampireDamage += 1;
      break;
    case UpgradeType::Range_1:
      p.rangeDamage += 1;
      break;
    case UpgradeType::Range_2:
      p.rangeDamage += 2;
      break;
    case UpgradeType::Range_3:
      p.rangeDamage += 3;
      break;
    case UpgradeType::Ammo_1:
      // Chances are set, not added: with both levels the result is 0.3, not 0.45.
      p.ammoSaveChance = 0.15f;
      break;
    case UpgradeType::Ammo_2:
      p.ammoSaveChance = 0.3f;
      break;
    case UpgradeType::Ricochet_1:
      p.ricochetChance = 0.2f;
      break;
    case UpgradeType::Ricochet_2:
      p.ricochetChance = 0.4f;
      break;
    case UpgradeType::Running_1:
      // Goes to the controller's speed; both levels together add 0.25 + 0.3 = 0.55.
      AddMoveSpeed(0.25f);
      break;
    case UpgradeType::Running_2:
      AddMoveSpeed(0.3f);
      break;
    case UpgradeType::Armor_1:
      p.armor += 1;
      break;
    case UpgradeType::Armor_2:
      p.armor += 2;
      break;
    case UpgradeType::Armor_3:
      p.armor += 3;
      break;
    default:
      break;  // climbing is asked for by free climbing; the rest has no effect
  }
}

std::string PlayerUpgrades::GetUpgradeDescription(UpgradeType upgradeType) const {
  const UpgradeRow* row = Find(upgradeType);
  return row ? row->description : kSelectAbility;
}

std::string PlayerUpgrades::KeyOf(UpgradeType upgradeType) {
  const UpgradeRow* row = Find(upgradeType);
  // A type without a row falls back to its number as text, so a value of 40 would give the key
  // "40".
  return row ? row->name : std::to_string(static_cast<int>(upgradeType));
}

// Without a controller the amount is dropped and not kept for later, so stored Running upgrades
// take effect only if the controller is already set when the constructor runs.
void PlayerUpgrades::AddMoveSpeed(float amount) {
  // The running speed belongs to the player's controller.
  if (player && player->controller) player->controller->moveSpeed += amount;
}
