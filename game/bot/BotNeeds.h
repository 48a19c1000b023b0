#pragma once
// What the bot wants from the shops, the crafting station and its own belongings, read from
// the game's state as a player reads it off the screens: healing items to carry, rounds for
// the guns it has, grenades, better gear than it wears or holds, and what the story asks for.

#include "game/combat/Weapon.h"

class Item;
class Player;

class BotNeeds {
 public:
  static constexpr int kHealUnits = 4;  // healing units it likes to carry
  static constexpr int kGrenades = 3;

  // How much one more purchase or craft of `item`, giving `units`, is worth having: 0 not
  // at all, then by urgency: gear, grenades, rounds, healing, the story's.
  static int Urgency(const Item& item, int units);
  static bool Wants(const Item& item, int units) { return Urgency(item, units) > 0; }
  // A list entry it can sell: nothing it uses, crafts with or the story still asks for.
  static bool Spare(const Item& item);
  // The story's current quest is to buy this item, and it is not bought yet.
  static bool StoryBuys(const Item& item);
  // The story's current or a later quest asks to collect this item.
  static bool StoryCollects(const Item& item);

  // A weapon that hits harder than every one of its kind it has (melee against melee, a gun
  // against the same gun), or an armor set that protects more than the one it wears.
  static bool IsBetterGear(const Item& item);
  // Stronger than what is held or worn in its place now (a weapon against the held one of
  // its kind; anything against empty hands or no armor).
  static bool BeatsEquipped(const Item& item);
  // The gear's strength: a weapon's damage, an armor set's armor; -1 for anything else.
  static int Strength(const Item& item);

  // The player the bot plays, or null before the world is up.
  static Player* ThePlayer();
  static int HealUnits();
  // It holds or carries a gun of this kind.
  static bool HasGun(Weapon::WeaponType kind);
  static int Ammo(Weapon::WeaponType kind);

 private:
  // The table entry behind a weapon item, or null.
  static const Weapon* WeaponOf(const Item& item);
};
