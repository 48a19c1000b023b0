/*
 * Answers what the bot should buy, craft, put on or sell by reading the live player, inventory,
 * story and item tables at each call, keeping no state of its own. Urgency ranks what to get and
 * Spare picks what to let go. Both lean on the same parts: items matched by name, Strength to
 * compare gear, and one walk over everything held, worn or carried.
 */
#include "game/bot/BotNeeds.h"

#include <algorithm>

#include "game/combat/Armor.h"
#include "game/combat/ArmorManager.h"
#include "game/combat/WeaponManager.h"
#include "game/core/GameManager.h"
#include "game/economy/CraftingManager.h"
#include "game/economy/Recipe.h"
#include "game/items/Inventory.h"
#include "game/items/Item.h"
#include "game/items/ItemAmmo.h"
#include "game/items/ItemArmor.h"
#include "game/items/ItemSpecial.h"
#include "game/items/ItemWeapon.h"
#include "game/player/Player.h"
#include "game/quests/BuyItemGoal.h"
#include "game/quests/CollectItemGoal.h"
#include "game/quests/Quest.h"
#include "game/quests/StoryQuestManager.h"

using ItemType = Item::ItemType;

namespace {

// Compares names, not addresses, so separate objects of one item match; null matches nothing.
bool Same(const Item* a, const Item& b) {
  return a && a->name == b.name;
}

StoryQuestManager* Story() {
  return GameManager::instance ? GameManager::instance->story.Get() : nullptr;
}

const Armor* ArmorOf(const Item& item) {
  const auto* armor = dynamic_cast<const ItemArmor*>(&item);
  ArmorManager* sets = GameManager::instance ? GameManager::instance->armorManager.Get() : nullptr;
  // An id outside the table yields null, which Strength turns into -1, so such a set never counts
  // as better gear.
  if (!armor || !sets || armor->armorId < 0 ||
      armor->armorId >= static_cast<int>(sets->armorSets.size()))
    return nullptr;
  return sets->armorSets[armor->armorId].Get();
}

// The gear of the same slot and kind it holds or wears now and carries in its list.
template <class Visit>
void ForEachOwnedGear(Visit&& visit) {
  // Nothing is filtered for duplicates: the same item held and in the list is visited twice, and
  // Spare counts it as two copies.
  if (Player* player = BotNeeds::ThePlayer()) {
    if (player->weapon && player->weapon->item) visit(*player->weapon->item);
    if (player->armorSet && player->armorSet->item) visit(*player->armorSet->item);
  }
  if (Inventory* inventory = Inventory::instance)
    for (Item* item : inventory->items)
      if (item && (item->itemType() == ItemType::WEAPON || item->itemType() == ItemType::ARMOR))
        visit(*item);
}

bool UsedByKnownRecipe(const Item& item) {
  Inventory* inventory = Inventory::instance;
  CraftingManager* station = inventory ? inventory->craftingManager.Get() : nullptr;
  // Without a station no recipe is known, so no material counts as used.
  if (!station) return false;
  for (const Recipe* recipe : station->recipes)
    if (recipe && std::any_of(recipe->materials.begin(), recipe->materials.end(),
                              [&](const Item* m) { return Same(m, item); }))
      return true;
  return false;
}

}  // namespace

Player* BotNeeds::ThePlayer() {
  return GameManager::instance ? GameManager::instance->player.Get() : nullptr;
}

const Weapon* BotNeeds::WeaponOf(const Item& item) {
  const auto* weapon = dynamic_cast<const ItemWeapon*>(&item);
  WeaponManager* table =
      GameManager::instance ? GameManager::instance->weaponManager.Get() : nullptr;
  if (!weapon || !table || weapon->weaponId < 0 ||
      weapon->weaponId >= static_cast<int>(table->weapons.size()))
    return nullptr;
  return table->weapons[weapon->weaponId].Get();
}

int BotNeeds::Strength(const Item& item) {
  if (const Weapon* weapon = WeaponOf(item)) return weapon->damage;
  if (const Armor* armor = ArmorOf(item)) return armor->armor;
  return -1;
}

bool BotNeeds::IsBetterGear(const Item& item) {
  const int strength = Strength(item);
  // Items that are neither weapon nor armor, or have no table entry, stop here with -1.
  if (strength < 0) return false;
  const Weapon* weapon = WeaponOf(item);
  bool better = true;
  ForEachOwnedGear([&](const Item& owned) {
    if (owned.itemType() != item.itemType()) return;
    const Weapon* ownedWeapon = WeaponOf(owned);
    // Weapons compete within their kind: a rifle is no better sword.
    if (weapon && ownedWeapon && ownedWeapon->weaponType != weapon->weaponType) return;
    // A tie is not better: with an owned rifle of damage 20, another of 20 is refused and one of
    // 21 passes. Armor has no kind to check, so a set must beat the worn one and those carried
    // too.
    if (Same(&owned, item) || Strength(owned) >= strength) better = false;
  });
  return better;
}

bool BotNeeds::BeatsEquipped(const Item& item) {
  Player* player = ThePlayer();
  const int strength = Strength(item);
  if (!player || strength < 0) return false;
  if (item.itemType() == ItemType::ARMOR) {
    const Item* worn = player->armorSet ? player->armorSet->item : nullptr;
    return !worn || strength > Strength(*worn);
  }
  // A weapon without an item behind it counts as empty hands.
  const Weapon* held = player->weapon && player->weapon->item ? player->weapon.Get() : nullptr;
  const Weapon* weapon = WeaponOf(item);
  if (!held) return weapon && weapon->isMelee;  // empty hands take up a melee weapon first
  // Kinds are not compared with each other: a rifle of damage 30 beats a held rifle of 25, but
  // never a held melee weapon.
  return weapon && weapon->weaponType == held->weaponType && strength > held->damage;
}

int BotNeeds::HealUnits() {
  Inventory* inventory = Inventory::instance;
  if (!inventory) return 0;
  int units = 0;
  // The two lists run in parallel, so one index gives an item and its stack size; stacks of 3 and
  // 2 make 5 units.
  for (size_t i = 0; i < inventory->items.size(); ++i)
    if (inventory->items[i] && inventory->items[i]->itemType() == ItemType::HEAL)
      units += inventory->itemsCount[i];
  return units;
}

bool BotNeeds::HasGun(Weapon::WeaponType kind) {
  // Melee weapons use the same type enum, so they are turned away before the search.
  if (kind == Weapon::WeaponType::MELEE) return false;
  bool has = false;
  auto check = [&](const Item& owned) {
    const Weapon* weapon = WeaponOf(owned);
    has = has || (weapon && weapon->weaponType == kind);
  };
  ForEachOwnedGear(check);
  return has;
}

int BotNeeds::Ammo(Weapon::WeaponType kind) {
  return Inventory::instance ? Inventory::instance->ammo.at(kind) : 0;
}

bool BotNeeds::StoryBuys(const Item& item) {
  StoryQuestManager* story = Story();
  Quest* quest = story ? story->current() : nullptr;
  const auto* goal = quest ? dynamic_cast<const BuyItemGoal*>(quest->goal) : nullptr;
  // Once the goal is completed the item loses its story urgency and is judged by its type.
  return goal && !goal->completed && Same(goal->requiredItem, item);
}

bool BotNeeds::StoryCollects(const Item& item) {
  StoryQuestManager* story = Story();
  if (!story || story->storyComplete()) return false;
  // The manager's own copies follow the authored chain: the quest in hand and those after it.
  const int count = static_cast<int>(story->quests.size());
  // Starts at the quest in hand, clamped so that a negative index cannot read before the list;
  // earlier quests no longer hold items back.
  for (int i = std::max(0, story->currentQuest); i < count; ++i) {
    const Quest* quest = story->quests[i];
    const auto* goal = quest ? dynamic_cast<const CollectItemGoal*>(quest->goal) : nullptr;
    if (goal && !goal->completed && Same(goal->requiredItem, item)) return true;
  }
  return false;
}

int BotNeeds::Urgency(const Item& item, int units) {
  // Checked before the type, so the story's purchase outranks everything, even when the bot has
  // plenty of that item.
  if (StoryBuys(item)) return 5;
  switch (item.itemType()) {
    case ItemType::HEAL:
      return HealUnits() < kHealUnits ? 4 : 0;
    case ItemType::AMMO: {
      const auto* ammo = dynamic_cast<const ItemAmmo*>(&item);
      // Running low: less left than half of what one more would bring.
      return ammo && HasGun(ammo->weaponType) && Ammo(ammo->weaponType) * 2 < units ? 3 : 0;
    }
    case ItemType::SPECIAL: {
      const auto* special = dynamic_cast<const ItemSpecial*>(&item);
      Inventory* inventory = Inventory::instance;
      return special && inventory && inventory->specialsCount.at(special->specialId) < kGrenades
                 ? 2
                 : 0;
    }
    case ItemType::WEAPON:
    case ItemType::ARMOR:
      return IsBetterGear(item) ? 1 : 0;
    default:
      return 0;
  }
}

bool BotNeeds::Spare(const Item& item) {
  // Comes before the type rules, so a price of -1 or a collecting quest keeps even a duplicate or
  // outdone item.
  if (item.price == -1 || StoryCollects(item)) return false;
  Inventory* inventory = Inventory::instance;
  switch (item.itemType()) {
    case ItemType::MATERIAL:
      return !UsedByKnownRecipe(item);
    case ItemType::WEAPON:
    case ItemType::ARMOR: {
      // A second copy, or a set weaker than one it has of the same slot.
      int copies = 0;
      bool outdone = false;
      // The walk meets the item itself too, so one copy is normal and two make it spare. Only
      // armor can be outdone: a set of 10 goes when one of 15 is owned, while a weaker weapon
      // stays unless it is doubled.
      ForEachOwnedGear([&](const Item& owned) {
        if (Same(&owned, item))
          ++copies;
        else if (owned.itemType() == item.itemType() && item.itemType() == ItemType::ARMOR &&
                 Strength(owned) > Strength(item))
          outdone = true;
      });
      return inventory && (copies > 1 || outdone);
    }
    // Healing items, rounds and grenades are never spare, however many there are.
    default:
      return false;
  }
}
