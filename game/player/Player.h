#pragma once
// The player character's numbers: health and its regeneration, experience and level, money,
// the bonuses and chances that upgrades raise, and armor. It heals, takes damage, runs the
// defeat-and-respawn sequence, levels up and shows the level-up and too-high notices.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/player/PlayerUpgrades.h"

namespace engine {
class AudioSource;
class Image;
class Text;
}  // namespace engine

class Armor;
class PlayerController;
class SpecialWeapon;
class Weapon;

class Player : public engine::Component {
 public:
  int xp = 0;
  int level = 1;
  std::unique_ptr<PlayerUpgrades> upgrades;
  engine::Ref<engine::GameObject> levelUpNotification;
  int maxHealth = 10;
  int health = 0;
  float regenerationRate = 5;
  float regeneration = 0;
  int meleeDamage = 1;
  int rangeDamage = 1;
  int poisonDamage = 0;
  int vampireDamage = 0;
  float ricochetChance = 0;
  float ammoSaveChance = 0;
  int healBonus = 0;
  int armor = 0;
  engine::Ref<engine::Transform> healthBar;  // its x scale shows health
  float healthBarMaxSize = 0;
  bool isDefeated = false;
  engine::Vec3 respawnLocation{0};
  float worldFloor = -50;  // below it the character has fallen out of the world
  int money = 0;
  engine::Ref<Weapon> weapon;
  engine::Ref<SpecialWeapon> special;
  engine::Ref<Armor> armorSet;
  engine::Ref<PlayerController> controller;
  engine::Ref<engine::GameObject> outOfAmmo;  // starts at a local scale of 0
  engine::Ref<engine::Text> ammoLeftText;     // its grandparent is the ammunition counter
  engine::Ref<engine::Image> ammoLeftIcon;
  engine::Ref<engine::GameObject> tooHigh;
  engine::Ref<engine::AudioSource> hurtSound;  // a hit it lives through
  engine::Ref<engine::AudioSource> defeatSound;

  void Awake() override;
  void Start() override;
  void Update() override;

  void AddMoney(int _money, bool showPreview);
  void AddXP(int _xp, bool showPreview);
  void LevelUp();
  void Heal(int hp);
  void Damage(int hp);
  void UseSpecial();
  void ShowTooHigh();
  // One hit of the held weapon: its damage and the melee or ranged bonus.
  int damage() const;
  void ShowAmmoCounter(bool shown);

  // Experience needed to leave `level`.
  static int XPToLevelUp(int level) { return 15 * level - 5; }

 private:
  engine::Routine TurnOffLevelUp();
  engine::Routine Defeat();
  engine::Routine HideTooHigh();
  void TweenHealthBar(float duration);

  void SelectEquipment();
  // Steps whose pieces arrive with the pickup notices.
  void ReportMoney(int amount);
  void ReportXP(int amount);
  void ShowLevelPoints();
  void FreezeCharacter();
  void ReleaseCharacter();
  void ResetAnimation();
  void ReadyMeleeWeapon();
};
