#pragma once
// The inventory screen: a grid of what the player carries (the list's entries, then the
// ammunition, then the specials other than the held one), the weapon, special and armor
// slots that take a dragged item, the player's picture that takes a healing item, and the
// player's figures with the experience bar. The inventory button opens and closes it over
// the paused game. On the playing screen it keeps the weapon, special and heal buttons.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Image;
class ModalScreen;
class Text;
}  // namespace engine

class Inventory;
class InventorySlot;
class Item;

class InventoryUI : public engine::Component {
 public:
  engine::Ref<engine::Transform> itemsParent;  // a SlotList grows it to what is shown
  engine::Ref<engine::GameObject> ui;          // the screen's root; inactive while closed
  engine::Ref<engine::ModalScreen> modal;      // opens and closes it over the paused game
  std::vector<InventorySlot*> slots;           // found under itemsParent, in layout order
  engine::Ref<engine::GameObject> camera;      // shown only while the screen is open
  engine::Ref<engine::Image> weaponSlot;
  std::string weaponSlotEmpty;  // taken from the slot before the first frame
  engine::Ref<engine::GameObject> deselectWeapon;
  engine::Ref<engine::Image> specialSlot;
  std::string specialSlotEmpty;
  engine::Ref<engine::GameObject> deselectSpecial;
  engine::Ref<engine::Image> armorSlot;
  std::string armorSlotEmpty;
  engine::Ref<engine::GameObject> deselectArmor;
  engine::Ref<engine::Text> specialCount;
  engine::Ref<engine::Image> weaponButton;
  std::string weaponButtonDefault;  // the button's icon while nothing is held
  engine::Ref<engine::Image> specialButton;
  engine::Ref<engine::Text> specialsLeft;
  engine::Ref<engine::Image> healButton;  // the icon; its parent is the button shown or hidden
  engine::Ref<engine::Text> healsLeft;
  Item* currentHeal = nullptr;
  engine::Ref<engine::Image> playerBorder;
  engine::Ref<engine::Text> healthStat;
  engine::Ref<engine::Text> damageStat;
  engine::Ref<engine::Text> armorStat;
  engine::Ref<engine::Text> moneyCount;
  engine::Ref<engine::Text> xpCount;
  engine::Ref<engine::Transform> xpProgress;  // its x scale is the fraction reached
  Inventory* inventory = nullptr;

  void Awake() override;
  void Start() override;

  bool IsShowing() const;
  // The inventory button: opens the screen, or closes it when it is open.
  void ClickInventoryButton();
  void DiactivateUI();
  // Refreshes the grid, the figures and the heal button.
  void UpdateUI();
  // The slot's frame lights up while something is equipped.
  void UpdateWeaponSlot(bool isActive);
  void UpdateSpecialSlot(bool isActive);
  void UpdateArmorSlot(bool isActive);
  void UpdateHealButton();
  // The heal button: uses one unit of the first healing entry.
  void UseHeal();
  // The take-off buttons of the equipment slots.
  void DeselectWeapon();
  void DeselectSpecial();
  void DeselectArmor();

  // The slot showing the list entry at `index`, if the grid has one.
  InventorySlot* SlotOfEntry(int index) const;
  // What the player's belongings show, in order: the list's entries, then every ammunition
  // kind and special held, but the special in hand. The shop lists them the same way.
  struct Shown {
    Item* item;
    int count;
    bool listed;  // an entry of the list, not ammunition or a special
  };
  static std::vector<Shown> ShownItems(const Inventory& books);
  // The fraction of the level's experience reached, for the bar.
  static float XPFraction(int xp, int level);

 private:
  void Open();
};
