#pragma once
// The inventory screen's side that the playing screen already shows: the weapon button, and
// the equipment slots the weapons mark as filled or empty. The screen itself (its item slots,
// drag and drop, the heal button) is not built yet, so UpdateUI and UpdateHealButton do
// nothing today.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class InventoryUI : public engine::Component {
 public:
  engine::Ref<engine::GameObject> ui;  // the screen's root; inactive while closed
  engine::Ref<engine::Image> weaponSlot;
  std::string weaponSlotEmpty;  // taken from the slot before the first frame
  engine::Ref<engine::GameObject> deselectWeapon;
  engine::Ref<engine::Image> specialSlot;
  std::string specialSlotEmpty;
  engine::Ref<engine::GameObject> deselectSpecial;
  engine::Ref<engine::Image> armorSlot;
  std::string armorSlotEmpty;  // authored
  engine::Ref<engine::GameObject> deselectArmor;
  engine::Ref<engine::Image> weaponButton;
  std::string weaponButtonDefault;  // the button's icon while nothing is held
  engine::Ref<engine::Image> specialButton;
  engine::Ref<engine::Text> specialsLeft;

  void Awake() override;

  bool IsShowing() const;
  void UpdateUI();
  // The slot's frame lights up while something is equipped.
  void UpdateWeaponSlot(bool isActive);
  void UpdateSpecialSlot(bool isActive);
  void UpdateArmorSlot(bool isActive);
  void UpdateHealButton();
};
