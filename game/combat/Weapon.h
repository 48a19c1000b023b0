#pragma once
// One weapon the character can hold, with its model already placed in the hand and hidden:
// its kind, base damage, icon, inventory item and the animation controller the character
// plays while holding it. The single entry point of an attack and the relay of a melee blow.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/event/EventList.h"

namespace engine {
class AnimatorController;
}

class Item;
class MeleeWeapon;

class Weapon : public engine::Component {
 public:
  enum class WeaponType : int {
    MELEE = 0,
    RIFLE = 1,
    SHOTGUN = 2,
    FLAMETHROWER = 3,
    ROCKETLAUNCHER = 4
  };

  engine::EventList<> onAttack;
  engine::Ref<engine::GameObject> prefab;  // the held model
  engine::Vec3 scale{1.0f};                // the model's display scale, taken at creation
  engine::Vec3 position{0.0f};
  engine::Vec3 idlePosition{0.0f};
  engine::Vec3 fightingPosition{0.0f};
  engine::Vec3 idleRotation{0.0f};
  engine::Vec3 fightingRotation{0.0f};
  std::string image;     // icon; empty on the empty choice
  Item* item = nullptr;  // the ItemWeapon it was equipped from; none on the empty choice
  engine::AnimatorController* controller = nullptr;
  bool isMelee = false;
  int damage = 0;
  engine::Ref<MeleeWeapon> melee;
  WeaponType weaponType = WeaponType::MELEE;

  void Awake() override;

  // One attack attempt; the weapon limits its own rate.
  void Attack();
  void HitEvent();
  void Select();
  // Its item goes back to the inventory unless `returnItem` is false: loading replaces the
  // scene's own choice, which was never the player's item.
  void Deselect(bool returnItem = true);

  // The out-of-ammunition notice grows in unless it already shows.
  static void PopOutOfAmmo();
};
