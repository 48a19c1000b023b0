#pragma once
// One slot of the crafting screen's belongings or materials: an item's icon and a count.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class Item;

class CraftingItemSlot : public engine::Component {
 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> count;
  Item* item = nullptr;

  void AddItem(Item* newItem);
  void ClearSlot();
  // The count label: shown with `text`, or hidden when it is empty.
  void ShowCount(const std::string& text);
};
