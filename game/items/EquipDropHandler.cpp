/*
 * Uses the item whose icon is dropped on this target, and maps an item kind to the part of the
 * screen that stands for it. OnDrop checks the icon, its slot and the item's kind before the
 * slot's own UseItem does the work. Settle draws on Target, Frame and Equipped to bring a target
 * back to rest.
 */
#include "game/items/EquipDropHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Vibration.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/combat/ArmorManager.h"
#include "game/combat/WeaponManager.h"
#include "game/core/GameManager.h"
#include "game/items/Inventory.h"
#include "game/items/InventorySlot.h"
#include "game/items/InventoryUI.h"
#include "game/items/ItemDragHandler.h"
#include "game/items/SaveManager.h"

LR_COMPONENT(EquipDropHandler) {
  type.Field("equipmentType", &EquipDropHandler::equipmentType);
}

namespace {
constexpr float kSettleSeconds = 0.375f;
}

engine::Image* EquipDropHandler::Target(InventoryUI& screen, Item::ItemType kind) {
  switch (kind) {
    case Item::ItemType::WEAPON:
      return screen.weaponSlot.Get();
    case Item::ItemType::SPECIAL:
      return screen.specialSlot.Get();
    case Item::ItemType::ARMOR:
      return screen.armorSlot.Get();
    case Item::ItemType::HEAL:
      return screen.playerBorder.Get();
    default:
      return nullptr;
  }
}

// The frame is the Image on the target's direct parent, so putting another object between them in
// the screen's layout would break the lookup. A null target, no parent or a parent without an
// Image gives nullptr.
engine::Image* EquipDropHandler::Frame(engine::Image* target) {
  engine::GameObject* frame = target ? target->gameObject().parentObject() : nullptr;
  return frame ? frame->GetComponent<engine::Image>() : nullptr;
}

// A missing hub or manager counts as nothing equipped, and so does a kind other than these three.
bool EquipDropHandler::Equipped(Item::ItemType kind) {
  WeaponManager* manager =
      GameManager::instance ? GameManager::instance->weaponManager.Get() : nullptr;
  if (kind == Item::ItemType::WEAPON) return manager && manager->weaponSelected;
  if (kind == Item::ItemType::SPECIAL) return manager && manager->specialSelected;
  ArmorManager* armor = GameManager::instance ? GameManager::instance->armorManager.Get() : nullptr;
  return kind == Item::ItemType::ARMOR && armor && armor->armorSelected;
}

void EquipDropHandler::Settle(InventoryUI& screen, Item::ItemType kind) {
  // The healing target is the border itself: it is hidden through its alpha and has no slot to
  // refresh.
  if (kind == Item::ItemType::HEAL) {
    if (screen.playerBorder) screen.playerBorder->color.a = 0;
    return;
  }
  engine::Image* target = Target(screen, kind);
  if (!target) return;
  if (engine::Image* frame = Frame(target)) {
    frame->color = engine::Color(1, 1, 1, 1);
    engine::Tween::Scale(frame->transform(), engine::Vec3(1), kSettleSeconds)
        .SetEase(engine::Ease::InBack)
        .Unscaled();
  }
  // Read at the moment of the call, so equipment that changes later needs another Settle or slot
  // update.
  const bool equipped = Equipped(kind);
  if (kind == Item::ItemType::WEAPON) screen.UpdateWeaponSlot(equipped);
  if (kind == Item::ItemType::SPECIAL) screen.UpdateSpecialSlot(equipped);
  if (kind == Item::ItemType::ARMOR) screen.UpdateArmorSlot(equipped);
}

void EquipDropHandler::OnDrop(engine::PointerEventData& eventData) {
  auto* icon = dynamic_cast<ItemDragHandler*>(engine::DragIcon::Dragged(eventData));
  if (!icon || !icon->isLifted() || !icon->slot || !icon->slot->item) return;
  if (icon->slot->item->itemType() != equipmentType) return;
  // What the icon showed is used: it is back in its slot at once, not flying in as the next.
  icon->SnapHome();
  // UseItem may refresh the grid and leave the slot empty or holding something else, so the kind
  // is checked before it and the item is not read after it.
  icon->slot->UseItem();
  // Saving follows the use so that the changed counts are in it. UseItem reports no result, so a
  // refused use is saved as well.
  if (SaveManager::instance) SaveManager::instance->SaveInventory();
  engine::Vibration::Main().Vibrate(18);
}
