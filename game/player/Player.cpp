#include "game/player/Player.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/Armor.h"
#include "game/combat/MeleeWeapon.h"
#include "game/combat/SpecialWeapon.h"
#include "game/combat/Weapon.h"
#include "game/core/GameManager.h"
#include "game/items/InvPreviewManager.h"
#include "game/items/Inventory.h"
#include "game/player/PlayerController.h"
#include "game/ui/upgrades/UpgradeTreeUI.h"

using engine::Ease;
using engine::Tween;
using engine::Vec3;

LR_COMPONENT(Player) {
  type.Field("xp", &Player::xp);
  type.Field("level", &Player::level);
  type.Field("levelUpNotification", &Player::levelUpNotification);
  type.Field("maxHealth", &Player::maxHealth);
  type.Field("health", &Player::health);
  type.Field("regenerationRate", &Player::regenerationRate);
  type.Field("regeneration", &Player::regeneration);
  type.Field("meleeDamage", &Player::meleeDamage);
  type.Field("rangeDamage", &Player::rangeDamage);
  type.Field("poisonDamage", &Player::poisonDamage);
  type.Field("vampireDamage", &Player::vampireDamage);
  type.Field("ricochetChance", &Player::ricochetChance);
  type.Field("ammoSaveChance", &Player::ammoSaveChance);
  type.Field("healBonus", &Player::healBonus);
  type.Field("armor", &Player::armor);
  type.Field("healthBar", &Player::healthBar);
  type.Field("healthBarMaxSize", &Player::healthBarMaxSize);
  type.Field("isDefeated", &Player::isDefeated);
  type.Field("respawnLocation", &Player::respawnLocation);
  type.Field("worldFloor", &Player::worldFloor);
  type.Field("money", &Player::money);
  type.Field("weapon", &Player::weapon);
  type.Field("special", &Player::special);
  type.Field("armorSet", &Player::armorSet);
  type.Field("controller", &Player::controller);
  type.Field("outOfAmmo", &Player::outOfAmmo);
  type.Field("ammoLeftText", &Player::ammoLeftText);
  type.Field("ammoLeftIcon", &Player::ammoLeftIcon);
  type.Field("tooHigh", &Player::tooHigh);
  type.Field("hurtSound", &Player::hurtSound);
  type.Field("defeatSound", &Player::defeatSound);
  type.Method("LevelUp", &Player::LevelUp);
  type.Method("Heal", &Player::Heal);
  type.Method("Damage", &Player::Damage);
  type.Method("UseSpecial", &Player::UseSpecial);
  type.Method("ShowTooHigh", &Player::ShowTooHigh);
}

void Player::Awake() {
  // Stored upgrades that raise maxHealth already count in the starting health.
  upgrades = std::make_unique<PlayerUpgrades>(*this);
  health = maxHealth;
  if (healthBar) healthBarMaxSize = healthBar->localScale().x;
  respawnLocation = transform().position();
}

void Player::Start() {
  SelectEquipment();
}

void Player::Update() {
  // Regeneration; at full health the countdown stands still.
  if (health < maxHealth) {
    regeneration -= engine::Time::deltaTime();
    if (regeneration < 0) {
      regeneration = regenerationRate;
      Heal(1);
    }
  }

  // Off the world's edge or through a gap in it: back to the start as after a defeat.
  if (!isDefeated && transform().position().y < worldFloor)
    engine::Routines::Start(Defeat(), &gameObject());
}

void Player::AddMoney(int _money, bool showPreview) {
  money += _money;
  if (showPreview) ReportMoney(_money);
}

void Player::AddXP(int _xp, bool showPreview) {
  xp += _xp;
  if (showPreview) ReportXP(_xp);
  // One level per call: the surplus waits in xp for the next call.
  int needed = XPToLevelUp(level);
  if (xp >= needed) {
    xp -= needed;
    LevelUp();
  }
}

void Player::LevelUp() {
  Heal(maxHealth - health);
  level += 1;
  upgrades->levelPoints += 1;

  GameManager* hub = GameManager::instance;
  engine::Button* button = hub ? hub->levelUpButton.Get() : nullptr;
  if (button) button->gameObject().SetActive(true);
  ShowLevelPoints();

  if (levelUpNotification) {
    levelUpNotification->SetActive(true);
    Tween::Scale(levelUpNotification->transform(), Vec3(1), 0.5f)
        .From(Vec3(0))
        .SetEase(Ease::OutBack);
  }
  engine::Routines::Start(TurnOffLevelUp(), &gameObject());

  if (button)
    Tween::Scale(button->transform(), Vec3(0.75f), 0.5f).From(Vec3(0)).SetEase(Ease::OutBack);

  if (hub && hub->levelUpEffect)
    engine::Instantiate(*hub->levelUpEffect, transform().position(), engine::Identity(),
                        &transform());
}

engine::Routine Player::TurnOffLevelUp() {
  co_await engine::WaitSeconds(1.25);
  if (levelUpNotification)
    Tween::Scale(levelUpNotification->transform(), Vec3(0), 0.5f)
        .From(Vec3(1))
        .SetEase(Ease::InBack);
  co_await engine::WaitSeconds(0.55);
  if (levelUpNotification) levelUpNotification->SetActive(false);
}

void Player::Heal(int hp) {
  health = std::min(maxHealth, health + hp);
  // The duration follows the points asked for, not the points gained.
  TweenHealthBar(static_cast<float>(hp) / maxHealth * 1.25f);
}

void Player::Damage(int hp) {
  if (isDefeated) return;
  health = std::max(0, health - hp);
  TweenHealthBar(static_cast<float>(hp) / maxHealth * 1.25f);
  // Every hit restarts the full regeneration interval.
  regeneration = regenerationRate;
  if (health > 0 && hurtSound) hurtSound->Play();
  if (health <= 0) engine::Routines::Start(Defeat(), &gameObject());
}

engine::Routine Player::Defeat() {
  isDefeated = true;
  if (defeatSound) defeatSound->Play();
  FreezeCharacter();
  co_await engine::WaitSeconds(2.825);

  if (GameManager::instance) GameManager::instance->FadeSingle();
  // The respawn happens while the screen is dark.
  co_await engine::WaitSeconds(0.375);

  ReleaseCharacter();
  transform().SetPosition(respawnLocation);
  ResetAnimation();
  health = maxHealth;
  co_await engine::WaitSeconds(0.725);

  TweenHealthBar(1);  // back to full
  isDefeated = false;
  ReadyMeleeWeapon();
}

void Player::UseSpecial() {
  if (special) special->Use();
}

void Player::ShowTooHigh() {
  if (!tooHigh || tooHigh->activeSelf()) return;
  tooHigh->SetActive(true);
  Tween::Scale(tooHigh->transform(), Vec3(1), 0.45f).From(Vec3(0)).SetEase(Ease::OutBack);
  engine::Routines::Start(HideTooHigh(), &gameObject());
}

engine::Routine Player::HideTooHigh() {
  co_await engine::WaitSeconds(1.5);
  if (tooHigh) Tween::Scale(tooHigh->transform(), Vec3(0), 0.45f).SetEase(Ease::InBack);
  co_await engine::WaitSeconds(0.5);
  if (tooHigh) tooHigh->SetActive(false);
}

void Player::TweenHealthBar(float duration) {
  if (!healthBar) return;
  // The bar moves on from where it stands: a shorter move started later would otherwise end
  // first and leave the earlier one to finish at a health that no longer holds.
  Tween::Kill(*healthBar);
  float size = healthBarMaxSize * static_cast<float>(health) / maxHealth;
  Tween::ScaleX(*healthBar, size, duration);
}

int Player::damage() const {
  if (!weapon) return 0;
  return weapon->damage + (weapon->isMelee ? meleeDamage : rangeDamage);
}

void Player::ShowAmmoCounter(bool shown) {
  engine::GameObject* label = ammoLeftText ? &ammoLeftText->gameObject() : nullptr;
  engine::GameObject* parent = label ? label->parentObject() : nullptr;
  if (engine::GameObject* counter = parent ? parent->parentObject() : nullptr)
    counter->SetActive(shown);
}

// Before the first frame: the authored weapon, special and armor set.
void Player::SelectEquipment() {
  if (weapon) weapon->Select();
  if (special) special->Select();
  if (armorSet) armorSet->Select();
}

// The pickup cards list the money and experience gained.
void Player::ReportMoney(int amount) {
  Inventory* inventory = Inventory::instance;
  if (inventory && inventory->preview) inventory->preview->AddMoney(amount);
}

void Player::ReportXP(int amount) {
  Inventory* inventory = Inventory::instance;
  if (inventory && inventory->preview) inventory->preview->AddXP(amount);
}

// The upgrade screen's count of points to spend.
void Player::ShowLevelPoints() {
  GameManager* hub = GameManager::instance;
  UpgradeTreeUI* screen = hub ? hub->upgradeUI.Get() : nullptr;
  if (screen && screen->levelPointsText)
    screen->levelPointsText->text = std::to_string(upgrades->levelPoints);
}

// Defeat: the controller's animator gets the trigger "defeat", its rigid body turns kinematic
// and its capsule collider is switched off; the respawn undoes both.
void Player::FreezeCharacter() {
  if (!controller) return;
  if (controller->anim) controller->anim->SetTrigger("defeat");
  if (controller->rb) controller->rb->isKinematic = true;
  if (controller->collider) controller->collider->SetEnabled(false);
}

void Player::ReleaseCharacter() {
  if (!controller) return;
  if (controller->collider) controller->collider->SetEnabled(true);
  if (controller->rb) controller->rb->isKinematic = false;
}

// Back to the animator's initial state: rebind, then a zero-time evaluation.
void Player::ResetAnimation() {
  if (!controller || !controller->anim) return;
  controller->anim->Rebind();
  controller->anim->Evaluate(0);
}

// A swing cut short by the defeat must not keep the weapon from striking again.
void Player::ReadyMeleeWeapon() {
  if (weapon && weapon->melee) weapon->melee->attacking = false;
}
