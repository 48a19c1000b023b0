/*
 * Keeps the player's belongings and tells the displays about each change. CountOf decides which
 * book an item belongs to: a pointer to a counter means ammunition or a special, nullptr means the
 * entry list. Add and SetCount branch on that answer, while Remove tests the item's type itself.
 * Changes end in the optional change callback, and the held weapon's counter, the special's button
 * and the heal button are updated on the way.
 */
#include "game/items/Inventory.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Toasts.h"
#include "engine/ui/Text.h"
#include "game/combat/SpecialWeapon.h"
#include "game/core/GameManager.h"
#include "game/economy/CraftingManager.h"
#include "game/items/InvPreviewManager.h"
#include "game/items/InventoryUI.h"
#include "game/items/ItemAmmo.h"
#include "game/items/ItemSpecial.h"
#include "game/player/Player.h"

using ItemType = Item::ItemType;

LR_COMPONENT(Inventory) {
  type.Field("inventoryUI", &Inventory::inventoryUI);
  type.Field("currentlyPicking", &Inventory::currentlyPicking);
  type.Field("preview", &Inventory::preview);
  type.Field("craftingManager", &Inventory::craftingManager);
}

void Inventory::Awake() {
  instance = this;
  // Every kind starts with a counter of zero, but without a base item: ammoItems gains one only
  // when CountOf first meets that kind.
  for (Weapon::WeaponType kind :
       {Weapon::WeaponType::MELEE, Weapon::WeaponType::RIFLE, Weapon::WeaponType::SHOTGUN,
        Weapon::WeaponType::FLAMETHROWER, Weapon::WeaponType::ROCKETLAUNCHER})
    ammo[kind] = 0;
}

void Inventory::OnDestroy() {
  // Cleared only while it still points here, so a later inventory that has taken over stays
  // registered.
  if (instance == this) instance = nullptr;
}

bool Inventory::Add(Item& item, int count) {
  if (IsFull()) {
    engine::Toasts::Main().Show("Inventory full");
    return false;
  }

  if (int* units = CountOf(item)) {
    *units += count;
    if (item.itemType() == ItemType::AMMO)
      ShowAmmoOfHeldWeapon(static_cast<ItemAmmo&>(item).weaponType);
    else
      ShowUnitsOfHeldSpecial(static_cast<ItemSpecial&>(item).specialId);
  } else {
    const int index = IndexOf(item);
    // A countable item joins its existing entry; others get an entry per piece, so the same weapon
    // added twice fills two places.
    if (item.isCountable() && index >= 0) {
      itemsCount[index] += 1;
    } else {
      // The two vectors are parallel: index i in one belongs to index i in the other, so both must
      // grow and shrink together.
      items.push_back(&item);
      itemsCount.push_back(1);
    }
    if (item.itemType() == ItemType::HEAL && inventoryUI) inventoryUI->UpdateHealButton();
  }

  if (onItemChangedCallBack) onItemChangedCallBack();
  return true;
}

void Inventory::Remove(Item& item) {
  if (item.itemType() == ItemType::AMMO) {
    // Only the count goes to zero; the kind stays registered under its base item, so readers must
    // check the count too.
    ammo[static_cast<ItemAmmo&>(item).weaponType] = 0;
  } else if (item.itemType() == ItemType::SPECIAL) {
    specialsCount[static_cast<ItemSpecial&>(item).specialId] = 0;
  } else if (const int index = IndexOf(item); index >= 0) {
    // An item that has no entry leaves the books as they are.
    if (!item.isCountable() || --itemsCount[index] <= 0) {
      // Reached by an uncountable item at once, by a countable one when its last unit goes: 3
      // units become 2 and stay, 1 becomes 0 and the entry is erased.
      items.erase(items.begin() + index);
      itemsCount.erase(itemsCount.begin() + index);
    }
    // The heal button's count follows its entry, whoever takes from it.
    if (item.itemType() == ItemType::HEAL && inventoryUI) inventoryUI->UpdateHealButton();
  }
  if (onItemChangedCallBack) onItemChangedCallBack();
}

void Inventory::SetCount(Item& item, int count) {
  int* units = CountOf(item);
  // List items have no counter here, so the call changes nothing and raises no callback.
  if (!units) return;
  *units = count;
  if (item.itemType() == ItemType::AMMO)
    ShowAmmoOfHeldWeapon(static_cast<ItemAmmo&>(item).weaponType);
  else
    ShowUnitsOfHeldSpecial(static_cast<ItemSpecial&>(item).specialId);
  if (onItemChangedCallBack) onItemChangedCallBack();
}

int* Inventory::CountOf(Item& item) {
  if (item.itemType() == ItemType::AMMO) {
    auto& rounds = static_cast<ItemAmmo&>(item);
    const Weapon::WeaponType kind = rounds.weaponType;
    // The kind is kept, shown and saved under its base item, whichever asset came first.
    if (!ammoItems.contains(kind)) ammoItems[kind] = rounds.baseAmmo;
    // The pointer leads into the map's vector. Adding a new key may move the entries, so it must
    // be used before that and not kept.
    return &ammo[kind];
  }
  if (item.itemType() == ItemType::SPECIAL) {
    const int id = static_cast<ItemSpecial&>(item).specialId;
    if (!specialsCount.contains(id)) {
      specialsCount[id] = 0;
      specialsItems[id] = &item;
    }
    return &specialsCount[id];
  }
  return nullptr;
}

// Compares addresses, not names; if an item is listed twice, the first entry is returned.
int Inventory::IndexOf(const Item& item) const {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == &item) return static_cast<int>(i);
  return -1;
}

// The counter is the held weapon's: ammunition of another kind leaves it alone.
void Inventory::ShowAmmoOfHeldWeapon(Weapon::WeaponType kind) {
  Player* player = GameManager::instance ? GameManager::instance->player.Get() : nullptr;
  // The counter belongs to the weapon in hand, so without a player or a held weapon there is
  // nothing to update.
  if (!player || !player->weapon || player->weapon->weaponType != kind) return;
  if (player->outOfAmmo) player->outOfAmmo->transform().SetLocalScale(engine::Vec3(0.0f));
  player->ShowAmmoCounter(true);
  if (player->ammoLeftText) player->ammoLeftText->text = "x" + std::to_string(ammo.at(kind));
}

// Units picked up or restored for the selected special show on its button at once.
void Inventory::ShowUnitsOfHeldSpecial(int specialId) {
  Player* player = GameManager::instance ? GameManager::instance->player.Get() : nullptr;
  if (player && player->special && player->special->specialId() == specialId)
    player->special->ShowUnitsLeft();
}
