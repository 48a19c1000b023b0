/*
 * Draws the inventory screen and the heal button from the inventory's books and passes the
 * player's taps on to the managers. UpdateUI is the full refresh: ShownItems flattens the three
 * books into one row, the grid's slots are filled from it, then the player's figures follow. The
 * heal button is refreshed separately, since it also changes while the screen is closed. List
 * entries come first in the row, and SlotOfEntry depends on that order.
 */
#include "game/items/InventoryUI.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/SlotList.h"
#include "engine/ui/Text.h"
#include "game/combat/ArmorManager.h"
#include "game/combat/SpecialWeapon.h"
#include "game/combat/Weapon.h"
#include "game/combat/WeaponManager.h"
#include "game/core/GameManager.h"
#include "game/items/Inventory.h"
#include "game/items/InventorySlot.h"
#include "game/items/Item.h"
#include "game/items/ItemSpecial.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"

LR_COMPONENT(InventoryUI) {
  type.Field("itemsParent", &InventoryUI::itemsParent);
  type.Field("ui", &InventoryUI::ui);
  type.Field("modal", &InventoryUI::modal);
  type.Field("camera", &InventoryUI::camera);
  type.Field("weaponSlot", &InventoryUI::weaponSlot);
  type.Field("deselectWeapon", &InventoryUI::deselectWeapon);
  type.Field("specialSlot", &InventoryUI::specialSlot);
  type.Field("deselectSpecial", &InventoryUI::deselectSpecial);
  type.Field("armorSlot", &InventoryUI::armorSlot);
  type.Field("armorSlotEmpty", &InventoryUI::armorSlotEmpty);
  type.Field("deselectArmor", &InventoryUI::deselectArmor);
  type.Field("specialCount", &InventoryUI::specialCount);
  type.Field("weaponButton", &InventoryUI::weaponButton);
  type.Field("weaponButtonDefault", &InventoryUI::weaponButtonDefault);
  type.Field("specialButton", &InventoryUI::specialButton);
  type.Field("specialsLeft", &InventoryUI::specialsLeft);
  type.Field("healButton", &InventoryUI::healButton);
  type.Field("healsLeft", &InventoryUI::healsLeft);
  type.Field("playerBorder", &InventoryUI::playerBorder);
  type.Field("healthStat", &InventoryUI::healthStat);
  type.Field("damageStat", &InventoryUI::damageStat);
  type.Field("armorStat", &InventoryUI::armorStat);
  type.Field("moneyCount", &InventoryUI::moneyCount);
  type.Field("xpCount", &InventoryUI::xpCount);
  type.Field("xpProgress", &InventoryUI::xpProgress);
  type.Method("ClickInventoryButton", &InventoryUI::ClickInventoryButton);
  type.Method("DiactivateUI", &InventoryUI::DiactivateUI);
  type.Method("UpdateUI", &InventoryUI::UpdateUI);
  type.Method("UpdateHealButton", &InventoryUI::UpdateHealButton);
  type.Method("UseHeal", &InventoryUI::UseHeal);
  type.Method("DeselectWeapon", &InventoryUI::DeselectWeapon);
  type.Method("DeselectSpecial", &InventoryUI::DeselectSpecial);
  type.Method("DeselectArmor", &InventoryUI::DeselectArmor);
}

namespace {

constexpr float kEquippedScale = 1.2f;
// White at an alpha of 31 / 255, about 0.12, so an empty slot's picture is only faintly visible.
const engine::Color kDim(1, 1, 1, 31 / 255.0f);

WeaponManager* TheWeapons() {
  return GameManager::instance ? GameManager::instance->weaponManager.Get() : nullptr;
}

Player* ThePlayer() {
  return GameManager::instance ? GameManager::instance->player.Get() : nullptr;
}

void ShowCount(engine::Text* label, int count) {
  if (!label) return;
  label->text = std::to_string(count);
  label->gameObject().SetActive(true);
}

void HideCount(engine::Text* label) {
  if (label) label->gameObject().SetActive(false);
}

// Filled: larger and opaque; empty: its own size, dim.
void MarkSlot(engine::Image* slot, bool isActive) {
  if (!slot) return;
  slot->transform().SetLocalScale(engine::Vec3(isActive ? kEquippedScale : 1.0f));
  slot->color = isActive ? engine::Color(1, 1, 1, 1) : kDim;
}

}  // namespace

void InventoryUI::Awake() {
  // The sprites the slots start with are remembered as their empty pictures, so this must run
  // before an equipped item's icon replaces them.
  if (weaponSlot) weaponSlotEmpty = weaponSlot->sprite;
  if (specialSlot) specialSlotEmpty = specialSlot->sprite;
  slots = engine::SlotList::Grown<InventorySlot>(itemsParent.Get(), 0);
}

void InventoryUI::Start() {
  // Taken in Start because the inventory registers itself in its own Awake, which may run after
  // this one. Methods that can be called earlier fall back on the instance themselves.
  inventory = Inventory::instance;
  UpdateHealButton();
}

// When a modal is set it alone decides, and the plain ui object is not consulted; Open and
// DiactivateUI choose in the same order.
bool InventoryUI::IsShowing() const {
  if (modal) return modal->isOpen();
  return ui && ui->activeSelf();
}

void InventoryUI::ClickInventoryButton() {
  if (IsShowing())
    DiactivateUI();
  else
    Open();
}

void InventoryUI::Open() {
  if (camera) camera->SetActive(true);
  if (modal)
    modal->Open();
  else if (ui)
    ui->SetActive(true);
  // Refreshed after the screen is opened, because UpdateUI brings out the held weapon only while
  // IsShowing is true.
  UpdateUI();
  if (GameManager::instance) GameManager::instance->uiOpened = true;
}

void InventoryUI::DiactivateUI() {
  if (camera) camera->SetActive(false);
  if (modal)
    modal->Close();
  else if (ui)
    ui->SetActive(false);
  if (GameManager::instance) GameManager::instance->uiOpened = false;
}

// List entries must stay in front, unfiltered: with three of them, slots 0 to 2 match list indices
// 0 to 2 and ammunition starts at slot 3. The last member of each record tells whether it came
// from the list.
std::vector<InventoryUI::Shown> InventoryUI::ShownItems(const Inventory& books) {
  std::vector<Shown> shown;
  Player* player = ThePlayer();
  // The special in hand has its own slot and count, so it is left out of the grid.
  const Item* heldSpecial = player && player->special ? player->special->item : nullptr;
  for (size_t i = 0; i < books.items.size(); ++i)
    shown.push_back({books.items[i], books.itemsCount[i], true});
  // A kind whose rounds were removed keeps its base item in the book, so counts below one are
  // skipped here, as they are for specials.
  for (const auto& [kind, item] : books.ammoItems)
    if (const int rounds = books.ammo.at(kind); rounds >= 1 && item)
      shown.push_back({item, rounds, false});
  for (const auto& [id, item] : books.specialsItems)
    if (const int units = books.specialsCount.at(id); units >= 1 && item && item != heldSpecial)
      shown.push_back({item, units, false});
  return shown;
}

// Valid for list indices only, thanks to the order ShownItems keeps; nullptr for -1 or for an
// index past the grid.
InventorySlot* InventoryUI::SlotOfEntry(int index) const {
  return index >= 0 && index < static_cast<int>(slots.size()) ? slots[index] : nullptr;
}

float InventoryUI::XPFraction(int xp, int level) {
  const int needed = Player::XPToLevelUp(level);
  // Cast before dividing, as whole numbers would give 0 until the level is complete: 50 of 200
  // points gives 0.25. A requirement of zero gives an empty bar instead of a division by zero.
  return needed > 0 ? static_cast<float>(xp) / static_cast<float>(needed) : 0.0f;
}

void InventoryUI::UpdateUI() {
  if (!inventory) inventory = Inventory::instance;
  const std::vector<Shown> shown = inventory ? ShownItems(*inventory) : std::vector<Shown>{};
  slots = engine::SlotList::Grown<InventorySlot>(itemsParent.Get(), static_cast<int>(shown.size()));
  // Runs over the slots, not the items, so that slots left over from a longer row are emptied:
  // with 5 items and 20 slots, slots 5 to 19 are cleared.
  for (size_t i = 0; i < slots.size(); ++i) {
    InventorySlot& slot = *slots[i];
    if (i >= shown.size()) {
      slot.ClearSlot();
      HideCount(slot.count.Get());
      continue;
    }
    // AddItem also hides the slot's remove button, so a refresh takes back one that a tap had
    // shown.
    slot.AddItem(shown[i].item);
    // A weapon or an armor set is one entry each: it has no count to show.
    if (!shown[i].listed || shown[i].item->isCountable())
      ShowCount(slot.count.Get(), shown[i].count);
    else
      HideCount(slot.count.Get());
  }

  Player* player = ThePlayer();
  if (player && IsShowing()) {
    Weapon* held = player->weapon.Get();
    if (held && held->prefab) {
      // A tween still running on the weapon would keep writing its scale over the one set below,
      // so it is ended first.
      engine::Tween::Kill(held->prefab->transform());
      // A weapon that is not ready is left as it is, neither resized nor shown.
      if (player->controller && player->controller->weaponReady) {
        held->prefab->transform().SetLocalScale(held->scale);
        held->prefab->SetActive(true);
      }
    }
  }
  if (player) {
    const int needed = Player::XPToLevelUp(player->level);
    if (xpProgress) {
      // Only x carries the progress; y and z keep the bar's authored size.
      engine::Vec3 scale = xpProgress->localScale();
      scale.x = XPFraction(player->xp, player->level);
      xpProgress->SetLocalScale(scale);
    }
    if (moneyCount) moneyCount->text = std::to_string(player->money) + "$";
    if (xpCount) xpCount->text = std::to_string(player->xp) + " / " + std::to_string(needed);
    if (healthStat) healthStat->text = "Health: " + std::to_string(player->health);
    if (damageStat) damageStat->text = "Damage: " + std::to_string(player->damage());
    if (armorStat) armorStat->text = "Armor: " + std::to_string(player->armor);
  }
  UpdateHealButton();
}

void InventoryUI::UpdateWeaponSlot(bool isActive) {
  MarkSlot(weaponSlot.Get(), isActive);
}

void InventoryUI::UpdateArmorSlot(bool isActive) {
  MarkSlot(armorSlot.Get(), isActive);
}

void InventoryUI::UpdateSpecialSlot(bool isActive) {
  MarkSlot(specialSlot.Get(), isActive);
  if (!specialCount) return;
  Player* player = ThePlayer();
  const Item* held = player && player->special ? player->special->item : nullptr;
  // The cast yields nullptr both for no held special and for an item of another class, so one test
  // below covers both.
  const auto* special = dynamic_cast<const ItemSpecial*>(held);
  Inventory* books = inventory ? inventory : Inventory::instance;
  // An id the book has never seen hides the label; at() alone would return 0 for it and a zero
  // would be shown.
  if (isActive && special && books && books->specialsCount.contains(special->specialId))
    ShowCount(specialCount.Get(), books->specialsCount.at(special->specialId));
  else
    HideCount(specialCount.Get());
}

// Offers the first healing item in list order, so when one kind runs out the next one in the list
// takes its place.
void InventoryUI::UpdateHealButton() {
  Inventory* books = inventory ? inventory : Inventory::instance;
  if (!books) return;
  int index = -1;
  for (size_t i = 0; i < books->items.size(); ++i)
    if (books->items[i] && books->items[i]->itemType() == Item::ItemType::HEAL) {
      index = static_cast<int>(i);
      break;
    }
  if (index >= 0) {
    // Left unchanged when no healing item remains, so it may name an item that is gone; UseHeal
    // looks it up again before using it.
    currentHeal = books->items[index];
    if (healButton) healButton->sprite = currentHeal->icon;
  }
  // The index is tested first, which keeps -1 from reaching itemsCount.
  const bool shown = index >= 0 && books->itemsCount[index] > 0;
  // The button's parent is switched, so whatever sits beside the picture under that parent appears
  // and disappears with it.
  engine::GameObject* container = healButton ? healButton->gameObject().parentObject() : nullptr;
  if (container) container->SetActive(shown);
  if (healsLeft) healsLeft->text = "x" + std::to_string(shown ? books->itemsCount[index] : 0);
}

void InventoryUI::UseHeal() {
  Inventory* books = inventory ? inventory : Inventory::instance;
  if (!books || !currentHeal) return;
  const int index = books->IndexOf(*currentHeal);
  if (index < 0) return;
  // A refused use costs nothing: the unit is taken only after Use returns true.
  if (!currentHeal->Use()) return;
  books->itemsCount[index] -= 1;
  if (InventorySlot* slot = SlotOfEntry(index))
    ShowCount(slot->count.Get(), books->itemsCount[index]);
  if (books->itemsCount[index] < 1) {
    // Remove takes a unit itself, so the spent one is put back for it: the count goes from 1 to 0,
    // back to 1, and Remove brings it to 0 and erases the entry from both vectors.
    books->itemsCount[index] = 1;
    books->Remove(*currentHeal);
  }
  // Remove refreshes the button for the last unit only; while units remain, this call updates the
  // number.
  UpdateHealButton();
  // With the screen closed the grid may lag behind, as Open refreshes it before it is used again.
  if (IsShowing()) UpdateUI();
}

// The three deselect methods only forward to the managers; without a hub or its manager the tap
// does nothing.
void InventoryUI::DeselectWeapon() {
  if (WeaponManager* weapons = TheWeapons()) weapons->DeselectCurrent();
}

void InventoryUI::DeselectSpecial() {
  if (WeaponManager* weapons = TheWeapons()) weapons->DeselectSpecial();
}

void InventoryUI::DeselectArmor() {
  // Armor has a manager of its own, while the weapon and the special share one.
  ArmorManager* armor = GameManager::instance ? GameManager::instance->armorManager.Get() : nullptr;
  if (armor) armor->DeselectCurrent();
}
