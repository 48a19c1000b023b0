#pragma once
// Everything the player carries but money, in three books: the list of entries with their
// unit counts (at most `space`), ammunition per weapon kind under each kind's base item, and
// special units per special id. All additions go through Add, whole-item removals through
// Remove; the screens, weapons and recipes also read and adjust the counts directly.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "game/combat/Weapon.h"
#include "game/items/InsertionOrderedMap.h"

class CraftingManager;
class InvPreviewManager;
class InventoryUI;
class Item;
class ShopManager;

class Inventory : public engine::Component {
 public:
  static inline Inventory* instance = nullptr;

  std::function<void()> onItemChangedCallBack;
  const int space = 20;
  std::vector<Item*> items;
  std::vector<int> itemsCount;
  InsertionOrderedMap<Weapon::WeaponType, int> ammo;
  InsertionOrderedMap<Weapon::WeaponType, Item*> ammoItems;
  InsertionOrderedMap<int, int> specialsCount;
  InsertionOrderedMap<int, Item*> specialsItems;
  engine::Ref<InventoryUI> inventoryUI;
  engine::Ref<InvPreviewManager> preview;        // the pickup cards
  engine::Ref<CraftingManager> craftingManager;  // the station found recipes go to
  engine::Ref<ShopManager> shopManager;          // the counter the player entered last
  engine::Ref<engine::GameObject> currentlyPicking;

  void Awake() override;
  void OnDestroy() override;

  // False, with the "Inventory full" toast, while the list holds `space` entries: then nothing
  // is taken, not even ammunition or another unit of a held item. `count` is added to
  // ammunition and specials as it is; a list item gains one unit per call.
  bool Add(Item& item, int count);
  // One unit of a list item, or all of an ammunition kind or special id.
  void Remove(Item& item);
  // Loading: the ammunition of the item's kind, or the units of its special id, become
  // `count`, the kind or id registered as Add registers it. Unlike Add it takes them while the
  // list is full, since a saved list may fill it before the counts come.
  void SetCount(Item& item, int count);

  bool IsFull() const { return static_cast<int>(items.size()) >= space; }
  // The entry's index in the list, or -1.
  int IndexOf(const Item& item) const;

 private:
  // The count an ammunition or special item adds to, its kind or id registered on first use;
  // nullptr for a list item.
  int* CountOf(Item& item);
  void ShowAmmoOfHeldWeapon(Weapon::WeaponType kind);
  void ShowUnitsOfHeldSpecial(int specialId);
};
