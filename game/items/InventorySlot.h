#pragma once
// One slot of the inventory screen's grid: the icon of what it shows (dragged by its
// ItemDragHandler), the count and the remove button. A tap shows the remove button, a double
// tap (its TapDetector) uses the item; the remove button throws it out into the world.

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class Item;

class InventorySlot : public engine::Component {
 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::GameObject> removeButton;
  engine::Ref<engine::Text> count;
  Item* item = nullptr;

  void AddItem(Item* newItem);
  void ClearSlot();
  // Weapons and armor leave the list, healing items lose a unit, specials stay counted.
  void UseItem();
  void OnRemoveButton();
  // A tap: this slot's remove button shows, every other slot's hides.
  void ShowRemoveButton();
};
