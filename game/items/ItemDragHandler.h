#pragma once
// The icon of an inventory slot, dragged onto an equipment slot or the player's picture.
// Lifting it lights up the target its item belongs on: the frame of the weapon, special or
// armor slot (and the slot itself while nothing of that kind is equipped), or the player's
// border for a healing item.

#include "engine/ui/DragIcon.h"

namespace engine {
class Image;
}

class InventorySlot;
class Item;

class ItemDragHandler : public engine::DragIcon {
 public:
  engine::Ref<engine::Image> image;  // taken at creation
  engine::Ref<InventorySlot> slot;   // the slot it sits in
  engine::Ref<engine::Transform> parent;

  void Awake() override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnDisable() override;

 private:
  void Settle();

  Item* lit_ = nullptr;  // the item whose target is lit, until the drag ends
};
