#include "game/items/InventoryUI.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

LR_COMPONENT(InventoryUI) {
  type.Field("ui", &InventoryUI::ui);
  type.Field("weaponSlot", &InventoryUI::weaponSlot);
  type.Field("deselectWeapon", &InventoryUI::deselectWeapon);
  type.Field("specialSlot", &InventoryUI::specialSlot);
  type.Field("deselectSpecial", &InventoryUI::deselectSpecial);
  type.Field("armorSlot", &InventoryUI::armorSlot);
  type.Field("armorSlotEmpty", &InventoryUI::armorSlotEmpty);
  type.Field("deselectArmor", &InventoryUI::deselectArmor);
  type.Field("weaponButton", &InventoryUI::weaponButton);
  type.Field("weaponButtonDefault", &InventoryUI::weaponButtonDefault);
  type.Field("specialButton", &InventoryUI::specialButton);
  type.Field("specialsLeft", &InventoryUI::specialsLeft);
  type.Method("UpdateUI", &InventoryUI::UpdateUI);
}

namespace {

// Frame highlight (151, 227, 255) while filled, a dim white frame while empty.
void LightFrame(engine::Image* slot, bool isActive) {
  engine::GameObject* frame = slot ? slot->gameObject().parentObject() : nullptr;
  auto* image = frame ? frame->GetComponent<engine::Image>() : nullptr;
  if (!image) return;
  image->color = isActive ? engine::Color(151 / 255.0f, 227 / 255.0f, 1, 1)
                          : engine::Color(1, 1, 1, 31 / 255.0f);
}

}  // namespace

void InventoryUI::Awake() {
  if (weaponSlot) weaponSlotEmpty = weaponSlot->sprite;
  if (specialSlot) specialSlotEmpty = specialSlot->sprite;
}

bool InventoryUI::IsShowing() const {
  return ui && ui->activeSelf();
}

void InventoryUI::UpdateUI() {}

void InventoryUI::UpdateWeaponSlot(bool isActive) {
  LightFrame(weaponSlot.Get(), isActive);
}

void InventoryUI::UpdateSpecialSlot(bool isActive) {
  LightFrame(specialSlot.Get(), isActive);
}

void InventoryUI::UpdateArmorSlot(bool isActive) {
  LightFrame(armorSlot.Get(), isActive);
}

void InventoryUI::UpdateHealButton() {}
