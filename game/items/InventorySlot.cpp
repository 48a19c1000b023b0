#include "game/items/InventorySlot.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryUI.h"
#include "game/items/Item.h"
#include "game/items/ItemAmmo.h"
#include "game/items/ItemPickup.h"
#include "game/player/PlayerController.h"

LR_COMPONENT(InventorySlot) {
  type.Field("icon", &InventorySlot::icon);
  type.Field("removeButton", &InventorySlot::removeButton);
  type.Field("count", &InventorySlot::count);
  type.Method("UseItem", &InventorySlot::UseItem);
  type.Method("OnRemoveButton", &InventorySlot::OnRemoveButton);
  type.Method("ShowRemoveButton", &InventorySlot::ShowRemoveButton);
}

namespace {

InventoryUI* TheScreen() {
  return Inventory::instance ? Inventory::instance->inventoryUI.Get() : nullptr;
}

void Refresh() {
  if (InventoryUI* screen = TheScreen()) screen->UpdateUI();
}

// Thrown from the hands, so that it lands out of the player's reach: dropped at the feet it
// would be taken back as soon as its landing delay ran out.
constexpr float kThrowHeight = 0.9f;
const engine::Vec3 kThrowForce(0, 160, 150);  // up and ahead, as a zombie's loot is launched

engine::Vec3 Facing(engine::GameObject& player) {
  auto* controller = player.GetComponent<PlayerController>();
  engine::Transform* model =
      controller && controller->graphics ? controller->graphics.Get() : &player.transform();
  engine::Vec3 ahead = model->forward();
  ahead.y = 0;
  return glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : engine::Vec3(0, 0, 1);
}

void Throw(engine::GameObject& pickup, const engine::Vec3& ahead) {
  if (auto* body = pickup.GetComponent<engine::Rigidbody>())
    body->AddForce(ahead * kThrowForce.z + engine::Vec3(0, kThrowForce.y, 0));
}

}  // namespace

void InventorySlot::AddItem(Item* newItem) {
  item = newItem;
  if (icon && item) {
    icon->sprite = item->icon;
    icon->color = engine::Color(1, 1, 1, 1);
    icon->gameObject().SetActive(true);
  }
  if (removeButton) removeButton->SetActive(false);
}

void InventorySlot::ClearSlot() {
  item = nullptr;
  if (icon) {
    icon->sprite.clear();
    icon->gameObject().SetActive(false);
  }
  if (removeButton) removeButton->SetActive(false);
}

void InventorySlot::ShowRemoveButton() {
  if (InventoryUI* screen = TheScreen())
    for (InventorySlot* other : screen->slots)
      if (other != this && other->removeButton) other->removeButton->SetActive(false);
  if (removeButton) removeButton->SetActive(item != nullptr);
}

void InventorySlot::UseItem() {
  Item* used = item;
  Inventory* inventory = Inventory::instance;
  if (!used || !inventory) return;

  if (!used->isCountable()) {
    // A weapon or an armor set leaves the list before it is taken up, so that the one held
    // can come back into the room it leaves, also in a full list; refused, it goes back.
    const int index = inventory->IndexOf(*used);
    if (index < 0) return;
    inventory->Remove(*used);
    if (!used->Use()) {
      inventory->items.insert(inventory->items.begin() + index, used);
      inventory->itemsCount.insert(inventory->itemsCount.begin() + index, 1);
    }
    Refresh();
    return;
  }

  if (!used->Use()) return;
  // Taking up a special refreshes the grid, which may have emptied this slot.
  if (!item || used->itemType() == Item::ItemType::SPECIAL) {
    Refresh();
    return;
  }
  if (const int index = inventory->IndexOf(*used); index >= 0) {
    inventory->itemsCount[index] -= 1;
    if (count) count->text = std::to_string(inventory->itemsCount[index]);
    if (inventory->itemsCount[index] < 1) {
      // Remove takes the last unit: the entry goes.
      inventory->itemsCount[index] = 1;
      inventory->Remove(*used);
    }
  }
  Refresh();
}

void InventorySlot::OnRemoveButton() {
  Item* thrown = item;
  Inventory* inventory = Inventory::instance;
  if (!thrown || !inventory) return;
  engine::Scene& world = gameObject().scene();
  engine::GameObject* player = world.FindWithTag("Player");
  if (thrown->prefOutHand && player) {
    const engine::Vec3 at = player->transform().position() + engine::Vec3(0, kThrowHeight, 0);
    engine::GameObject& pickup =
        world.Instantiate(*thrown->prefOutHand, at, thrown->prefOutHand->transform().rotation());
    if (thrown->itemType() == Item::ItemType::AMMO)
      if (auto* picked = pickup.GetComponent<ItemPickup>())
        picked->count = inventory->ammo.at(static_cast<ItemAmmo*>(thrown)->weaponType);
    Throw(pickup, Facing(*player));
  }
  inventory->Remove(*thrown);
  Refresh();
}
