#pragma once
// An equipment slot of the inventory screen (weapon, special or armor) or the player's
// picture (healing items): an icon of its kind dropped here is used, and the belongings saved.
// An icon of another kind flies back untouched.

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "game/items/Item.h"

namespace engine {
class Image;
}

class InventoryUI;

class EquipDropHandler : public engine::Component, public engine::IDropHandler {
 public:
  Item::ItemType equipmentType = Item::ItemType::WEAPON;

  void OnDrop(engine::PointerEventData& eventData) override;

  // The screen's target for a kind and its frame: what a lifted icon lights up.
  static engine::Image* Target(InventoryUI& screen, Item::ItemType kind);
  static engine::Image* Frame(engine::Image* target);
  // Whether the weapon, special or armor of that kind is equipped.
  static bool Equipped(Item::ItemType kind);
  // The frame and the border back at rest; a slot shown as filled or empty again.
  static void Settle(InventoryUI& screen, Item::ItemType kind);
};
