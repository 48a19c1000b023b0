#pragma once
// The player's upgrade table: what is unlocked, the level points left to spend, what each
// upgrade requires and what it does to the player's numbers. Unlocks live in the store under
// each upgrade's name and are applied again at every start; the save manager keeps the level
// points.

#include <map>
#include <string>

class Player;

class PlayerUpgrades {
 public:
  enum class UpgradeType {
    None = 0,
    Health_1 = 1,
    Health_2 = 2,
    Health_3 = 3,
    Heal_1 = 4,
    Heal_2 = 5,
    Regeneration_1 = 6,
    Regeneration_2 = 7,
    Melee_1 = 8,
    Melee_2 = 9,
    Melee_3 = 10,
    Poison_1 = 11,
    Poison_2 = 12,
    Vampire_1 = 13,
    Vampire_2 = 14,
    Range_1 = 15,
    Range_2 = 16,
    Range_3 = 17,
    Ammo_1 = 18,
    Ammo_2 = 19,
    Ricochet_1 = 20,
    Ricochet_2 = 21,
    Climbing_1 = 22,
    Climbing_2 = 23,
    Climbing_3 = 24,
    Running_1 = 25,
    Running_2 = 26,
    Armor_1 = 27,
    Armor_2 = 28,
    Armor_3 = 29,
    Crafting_grenade = 30,
    Crafting_medkit = 31,
    Crafting_supershotgun = 32,
  };

  std::map<UpgradeType, bool> unlockedUpgrades;
  int levelPoints = 0;
  Player* player = nullptr;

  // Reads the stored unlocks and applies their effects to the player at once.
  explicit PlayerUpgrades(Player& _player);

  bool IsUpgradeUnlocked(UpgradeType upgradeType) const;
  UpgradeType GetUpgradeRequirement(UpgradeType upgradeType) const;
  bool CanUnlock(UpgradeType upgradeType) const;
  bool TryUnlockUpgrade(UpgradeType upgradeType);
  void UnlockUpgrade(UpgradeType upgradeType);
  void OnUpgrade(UpgradeType upgradeType);
  std::string GetUpgradeDescription(UpgradeType upgradeType) const;

  // The member's name, which is also its key in the store ("Health_1").
  static std::string KeyOf(UpgradeType upgradeType);

 private:
  void AddMoveSpeed(float amount);
};
