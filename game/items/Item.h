#pragma once
// Something the player can carry: a data asset shared by reference, so the same object keys
// every book of the inventory. Its kind is its class; the plain Item is a story item.

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

class Item : public engine::Asset {
 public:
  enum class ItemType : int32_t {
    WEAPON = 0,
    HEAL = 1,
    MATERIAL = 2,
    AMMO = 3,
    STORY = 4,
    MONEY = 5,
    SPECIAL = 6,
    ARMOR = 7
  };
  enum class ItemRarity : int32_t { COMMON = 0, RARE = 1, EPIC = 2, LEGENDARY = 3 };

  std::string name = "New Item";
  std::string description = "Item description";
  std::string icon;                             // below assets/icons
  engine::Ref<engine::GameObject> prefOutHand;  // template of the pickup thrown out
  ItemRarity rarity = ItemRarity::COMMON;
  int price = 0;  // the shop pays this per unit; -1 shows no price

  virtual ItemType itemType() const { return ItemType::STORY; }
  virtual bool isCountable() const { return true; }
  // True when the use took effect and the caller should consume the item.
  virtual bool Use() { return false; }

  void RemoveFromInventory();
  // The rarity's colour from the game manager's rarityColors; opaque white past them.
  engine::Color GetColor() const;

  void OnLoaded(engine::LoadContext& ctx) override;

  // Authored files may still carry "isCountable"; the class decides, so it is kept unread.
  bool authoredIsCountable = true;
};
