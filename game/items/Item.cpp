/*
 * Registers the fields and enum names that items share, and holds the behaviour common to all
 * kinds. OnLoaded checks the name, on which saving depends, when the asset is loaded; derived
 * items that override it have to call it themselves, as ItemAmmo does.
 */
#include "game/items/Item.h"

#include "game/core/GameManager.h"
#include "game/items/Inventory.h"

LR_ENUM(Item::ItemType, {"WEAPON", Item::ItemType::WEAPON}, {"HEAL", Item::ItemType::HEAL},
        {"MATERIAL", Item::ItemType::MATERIAL}, {"AMMO", Item::ItemType::AMMO},
        {"STORY", Item::ItemType::STORY}, {"MONEY", Item::ItemType::MONEY},
        {"SPECIAL", Item::ItemType::SPECIAL}, {"ARMOR", Item::ItemType::ARMOR});
LR_ENUM(Item::ItemRarity, {"COMMON", Item::ItemRarity::COMMON}, {"RARE", Item::ItemRarity::RARE},
        {"EPIC", Item::ItemRarity::EPIC}, {"LEGENDARY", Item::ItemRarity::LEGENDARY});

LR_ASSET(Item) {
  type.Field("name", &Item::name);
  type.Field("description", &Item::description);
  type.Field("icon", &Item::icon);
  type.Field("prefOutHand", &Item::prefOutHand);
  type.Field("rarity", &Item::rarity);
  type.Field("isCountable", &Item::authoredIsCountable);
  type.Field("price", &Item::price);
}

void Item::RemoveFromInventory() {
  if (Inventory::instance) Inventory::instance->Remove(*this);
}

engine::Color Item::GetColor() const {
  const int index = static_cast<int>(rarity);
  const GameManager* hub = GameManager::instance;
  // The colour table may be shorter than the enum: EPIC is index 2 and needs at least three
  // colours, otherwise it falls through to white. The same happens while there is no game manager.
  if (index >= 0 && index <= 3 && hub && index < static_cast<int>(hub->rarityColors.size()))
    return hub->rarityColors[index];
  return engine::Color(1, 1, 1, 1);
}

// The saved inventory is a text of names joined by "/" and "|": a name holding either could
// not be read back.
void Item::OnLoaded(engine::LoadContext& ctx) {
  if (name.empty() || name.find_first_of("/|") != std::string::npos) {
    // Points the error at the name field before failing.
    ctx.SetPointer("/name");
    ctx.Fail("an item name is not empty and holds no '/' or '|', found '" + name + "'");
  }
}
