/*
 * Lights up the place where a lifted item can be dropped and puts it out again when the drag ends
 * or the screen closes. OnBeginDrag remembers the lifted item in lit_, and both endings go through
 * Settle, which hands that item's kind to EquipDropHandler.
 */
#include "game/items/ItemDragHandler.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Vibration.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/items/EquipDropHandler.h"
#include "game/items/Inventory.h"
#include "game/items/InventorySlot.h"
#include "game/items/InventoryUI.h"
#include "game/items/Item.h"

LR_COMPONENT(ItemDragHandler) {
  type.Base<engine::DragIcon>();
}

namespace {

constexpr float kHighlightSeconds = 0.375f;
// Channels are written from 0 to 255 and divided down, so an alpha of 31 becomes about 0.12.
const engine::Color kFrameHighlight = engine::Color(151, 227, 255, 255) / 255.0f;
const engine::Color kEmptySlotHighlight = engine::Color(37, 196, 255, 31) / 255.0f;
const engine::Color kBorderHighlight = engine::Color(49, 199, 255, 29) / 255.0f;

InventoryUI* TheScreen() {
  return Inventory::instance ? Inventory::instance->inventoryUI.Get() : nullptr;
}

}  // namespace

void ItemDragHandler::Awake() {
  engine::DragIcon::Awake();
  image = GetComponent<engine::Image>();
  parent = transform().parent();
  if (parent) slot = parent->gameObject().GetComponentInParent<InventorySlot>();
}

void ItemDragHandler::OnBeginDrag(engine::PointerEventData& eventData) {
  engine::DragIcon::OnBeginDrag(eventData);
  InventoryUI* screen = TheScreen();
  if (!isLifted() || !slot || !slot->item || !screen) return;
  // Kept apart from the slot, whose item may have changed by the time a drop is over and the
  // target is settled.
  lit_ = slot->item;
  const Item::ItemType kind = lit_->itemType();
  if (kind == Item::ItemType::HEAL) {
    if (engine::Image* border = screen->playerBorder.Get()) {
      border->color = kBorderHighlight;
      engine::Tween::Scale(border->transform(), engine::Vec3(1), kHighlightSeconds)
          .From(engine::Vec3(0.9f))
          .SetEase(engine::Ease::OutBack)
          .Unscaled();
    }
  } else if (engine::Image* target = EquipDropHandler::Target(*screen, kind)) {
    if (!EquipDropHandler::Equipped(kind)) target->color = kEmptySlotHighlight;
    if (engine::Image* frame = EquipDropHandler::Frame(target)) {
      frame->color = kFrameHighlight;
      // Runs on unscaled time because the screen is open over the paused game.
      engine::Tween::Scale(frame->transform(), engine::Vec3(1.125f), kHighlightSeconds)
          .SetEase(engine::Ease::OutBack)
          .Unscaled();
    }
  }
  engine::Vibration::Main().Vibrate(12);
}

void ItemDragHandler::OnEndDrag(engine::PointerEventData& eventData) {
  engine::DragIcon::OnEndDrag(eventData);
  // Also after a drop that used the item and put the icon home at once.
  Settle();
}

// A screen closed in the middle of a drag leaves no target lit.
void ItemDragHandler::OnDisable() {
  engine::DragIcon::OnDisable();
  Settle();
}

// Taking lit_ and clearing it in one step makes a second call harmless, as when OnDisable follows
// OnEndDrag. A drag that lit nothing leaves it null, and no target is touched.
void ItemDragHandler::Settle() {
  Item* lit = std::exchange(lit_, nullptr);
  if (InventoryUI* screen = TheScreen(); lit && screen)
    EquipDropHandler::Settle(*screen, lit->itemType());
}
