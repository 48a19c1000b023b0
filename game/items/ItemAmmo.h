#pragma once
// Rounds for one weapon kind. The inventory counts them per kind under the kind's base item,
// which every ammunition asset of the kind names (the base names itself).

#include "game/combat/Weapon.h"
#include "game/items/Item.h"

class ItemAmmo : public Item {
 public:
  Weapon::WeaponType weaponType = Weapon::WeaponType::RIFLE;
  int ammoCount = 0;  // kept with the asset; the pickup's count is what is added
  ItemAmmo* baseAmmo = nullptr;

  ItemType itemType() const override { return ItemType::AMMO; }
  bool isCountable() const override { return true; }

  void OnLoaded(engine::LoadContext& ctx) override;
};
