/*
 * Heals the bot and changes its gear through the inventory screen, one gesture per call of Act.
 * The base class's Step calls Open until the screen shows, then Act each time the last gesture has
 * played out and the layout is still. Act compares the player with the snapshot TakeStock left on
 * the call before, then tends to health first and gear second. Tries are kept by item name for the
 * life of the task, which is what ends both loops.
 */
#include "game/bot/InventoryTask.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "game/bot/BotNeeds.h"
#include "game/combat/Armor.h"
#include "game/combat/Weapon.h"
#include "game/core/GameManager.h"
#include "game/items/Inventory.h"
#include "game/items/InventorySlot.h"
#include "game/items/InventoryUI.h"
#include "game/items/ItemHeal.h"
#include "game/player/Player.h"

namespace {

const Item* HeldWeapon() {
  Player* player = BotNeeds::ThePlayer();
  return player && player->weapon ? player->weapon->item : nullptr;
}

const Item* WornArmor() {
  Player* player = BotNeeds::ThePlayer();
  return player && player->armorSet ? player->armorSet->item : nullptr;
}

engine::RectTransform* RectOf(engine::Image* image) {
  return image ? ScreenTaps::Shown(image->gameObject()) : nullptr;
}

}  // namespace

InventoryUI* InventoryTask::Ui() {
  return Inventory::instance ? Inventory::instance->inventoryUI.Get() : nullptr;
}

engine::ModalScreen* InventoryTask::Modal() const {
  InventoryUI* screen = Ui();
  return screen ? screen->modal.Get() : nullptr;
}

// Uses the same tests as Act, low health and BeatsEquipped, but reads the inventory itself and not
// the slots on screen.
bool InventoryTask::HasWork() {
  Inventory* inventory = Inventory::instance;
  if (!inventory) return false;
  const bool heal = HealthIsLow() && BotNeeds::HealUnits() > 0;
  return heal || std::any_of(inventory->items.begin(), inventory->items.end(),
                             [](Item* item) { return item && BotNeeds::BeatsEquipped(*item); });
}

bool InventoryTask::HealthIsLow() {
  Player* player = BotNeeds::ThePlayer();
  // With a maximum of 100, a health of 50 is low and 51 is not.
  return player && player->health <= player->maxHealth * kLowHealth;
}

bool InventoryTask::Open(std::vector<engine::InputEvent>&) {
  // The tap goes into the finger's own queue, so the input list stays untouched here. The call
  // stays true while waiting between taps and turns false once the HUD taps are used up.
  return TapHudButton("Inventory Button");
}

void InventoryTask::TakeStock() {
  Player* player = BotNeeds::ThePlayer();
  if (!player) return;
  // The first call has nothing to compare with and only takes the snapshot. Later calls count at
  // most one healing and one change of gear each, however much changed.
  if (counting_) {
    if (player->health > lastHealth_) ++healed_;
    if (HeldWeapon() != lastWeapon_ || WornArmor() != lastArmor_) ++equipped_;
  }
  counting_ = true;
  lastHealth_ = player->health;
  lastWeapon_ = HeldWeapon();
  lastArmor_ = WornArmor();
}

InventorySlot* InventoryTask::BestHeal() {
  InventoryUI* screen = Ui();
  Player* player = BotNeeds::ThePlayer();
  if (!screen || !player) return nullptr;
  const int missing = player->maxHealth - player->health;
  InventorySlot* best = nullptr;
  int bestHp = 0;
  for (InventorySlot* slot : screen->slots) {
    const auto* heal = slot ? dynamic_cast<const ItemHeal*>(slot->item) : nullptr;
    if (!heal || tries_[heal->name] >= kTries || !ScreenTaps::Shown(slot->gameObject())) continue;
    const int hp = heal->HPCount + player->healBonus;
    // The smallest that fills the gap; short of one, the largest.
    const bool better = !best || (bestHp < missing ? hp > bestHp : hp >= missing && hp < bestHp);
    if (better) best = slot, bestHp = hp;
  }
  return best;
}

InventorySlot* InventoryTask::BetterGear() {
  InventoryUI* screen = Ui();
  if (!screen) return nullptr;
  for (InventorySlot* slot : screen->slots) {
    const Item* item = slot ? slot->item : nullptr;
    if (!item || tries_[item->name] >= kTries || !slot->icon) continue;
    // Inventory::instance is not null here, because Ui found the screen through it. A slot whose
    // item is not in the inventory's list is passed over.
    if (Inventory::instance->IndexOf(*item) < 0 || !BotNeeds::BeatsEquipped(*item)) continue;
    if (ScreenTaps::Shown(slot->icon->gameObject())) return slot;
  }
  return nullptr;
}

bool InventoryTask::Act() {
  TakeStock();
  InventoryUI* screen = Ui();
  if (!screen) return false;
  // Health cannot change before the queued tap plays, so this loop ends by a tap or by BestHeal
  // running out of items with tries left.
  while (HealthIsLow()) {
    InventorySlot* slot = BestHeal();
    if (!slot) break;
    ++tries_[slot->item->name];
    // The slot has a RectTransform for certain: BestHeal returns only slots that Shown accepted.
    if (taps().DoubleTap(*slot->GetComponent<engine::RectTransform>())) return true;
  }
  while (InventorySlot* slot = BetterGear()) {
    ++tries_[slot->item->name];
    const bool weapon = slot->item->itemType() == Item::ItemType::WEAPON;
    engine::RectTransform* target =
        RectOf(weapon ? screen->weaponSlot.Get() : screen->armorSlot.Get());
    engine::RectTransform* icon = ScreenTaps::Shown(slot->icon->gameObject());
    // Carry also returns true when it merely scrolled the icon towards the middle of the view. The
    // drag then follows on a later call, and that scroll has cost one of the item's tries.
    if (target && icon && Carry(*icon, *target)) return true;
  }
  return false;
}
