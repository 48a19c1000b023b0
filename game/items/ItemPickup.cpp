/*
 * Physics steps drive the code here: while the player overlaps the trigger, OnTriggerStay either
 * calls PickUp straight away or first builds up picking for a story item. Pickups share the
 * inventory's currentlyPicking as a lock, taken when a story item starts to fill and released in
 * OnTriggerExit. PickUp hands over the money or item first and saves last, so the save comes after
 * the gain.
 */
#include "game/items/ItemPickup.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Vibration.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalEventManager.h"
#include "game/items/InvPreviewManager.h"
#include "game/items/Inventory.h"
#include "game/items/Item.h"
#include "game/items/SaveManager.h"
#include "game/player/Player.h"

using engine::Vec3;
using ItemType = Item::ItemType;

namespace {
constexpr float kBarHeight = 0.35f;

void SaveAndBuzz() {
  if (SaveManager::instance) SaveManager::instance->SaveInventory();
  engine::Vibration::Main().Vibrate(engine::Vibration::kTapMilliseconds);
}
}  // namespace

LR_COMPONENT(ItemPickup) {
  type.Base<WorldPickup>();
  type.Field("item", &ItemPickup::item);
  type.Field("pickIndicator", &ItemPickup::pickIndicator);
  type.Field("count", &ItemPickup::count);
  type.Field("picking", &ItemPickup::picking);
  type.Method("PickUp", &ItemPickup::PickUp);
}

void ItemPickup::OnTriggerStay(engine::Collider& other) {
  Inventory* inventory = Inventory::instance;
  if (!inventory || !item) return;
  // One story item fills at a time, and while it fills nothing else is taken. One taken in
  // an earlier physics step of this frame no longer counts.
  engine::GameObject* filling = inventory->currentlyPicking.Get();
  if (filling && filling != &gameObject() && !filling->isDestroyed()) return;
  if (!IsPlayer(other)) return;

  if (item->itemType() == ItemType::STORY) {
    // With a billboard, the first step of contact only pops it up; filling starts on the next
    // step. The flag keeps the tween from restarting every step until the player leaves.
    if (billboard && !billboardShown_) {
      billboardShown_ = true;
      engine::Transform& marker = billboard->transform();
      engine::Tween::Kill(marker);
      engine::Tween::Scale(marker, Vec3(scale), 0.6f)
          .From(Vec3(0.0f))
          .SetEase(engine::Ease::OutBack);
      return;
    }
    inventory->currentlyPicking = &gameObject();
    // At 1.25 per second, a step of 0.02 s adds 0.025.
    picking += 1.25f * engine::Time::fixedDeltaTime();
    SetProgress(picking);
    // 40 steps of 0.02 s add up to a hair under 1 in floats.
    if (picking < 1 - 1e-4f) return;
  }
  PickUp();
}

void ItemPickup::OnTriggerExit(engine::Collider& other) {
  if (!IsPlayer(other)) return;
  Inventory* inventory = Inventory::instance;
  // Only the holder gives up the lock, so leaving one of two overlapping triggers does not release
  // the other's. Progress is not kept: coming back starts from zero.
  if (inventory && inventory->currentlyPicking == &gameObject())
    inventory->currentlyPicking = nullptr;
  picking = 0;
  SetProgress(0);
  billboardShown_ = false;
  HideBillboard();
}

void ItemPickup::PickUp() {
  if (!item) return;
  if (item->itemType() == ItemType::MONEY) {
    Player* player = GameManager::instance ? GameManager::instance->player.Get() : nullptr;
    if (player) player->AddMoney(count, true);
    PlaceEffect();
  } else {
    Inventory* inventory = Inventory::instance;
    if (!inventory) return;
    // A refused Add must return before DestroyParent, or the item would be lost.
    if (!inventory->Add(*item, count)) {
      // It stays; the player standing on it hears of the full inventory every step.
      SaveAndBuzz();
      return;
    }
    GlobalEventManager::SendItemPickedUp(item);
    PlaceEffect();
    if (inventory->preview) inventory->preview->Add(*item);
  }
  DestroyParent();
  SaveAndBuzz();
}

// Half progress gives an x scale of 0.175 beside the fixed y scale of 0.35.
void ItemPickup::SetProgress(float progress) {
  if (pickIndicator)
    pickIndicator->transform().SetLocalScale(Vec3(progress * kBarHeight, kBarHeight, 1));
}
