#pragma once
// Keeps the player's belongings on the device: the inventory's three books as one text, the
// ids of the held weapon, special and armor set, the money, and the level, experience and
// unspent level points, all in the key-value store. It saves at every moment a save is due
// (its callers', the app going to the background, quitting) and loads once before the first
// frame. The first run, with no saved inventory at all, keeps the scene's defaults.

#include <functional>
#include <string>

#include "engine/core/Component.h"

class ItemDatabase;
class Player;

class SaveManager : public engine::Component {
 public:
  static inline SaveManager* instance = nullptr;

  ItemDatabase* itemDatabase = nullptr;

  // Armor sets are the armor manager's: it hands the save the armorId of the worn set's item
  // (0 for none) and a way to put on the set of an id in the place of the scene's own, whose
  // item goes nowhere (false for an id with no set). Until it does, the stored id is left as
  // it is and nothing is put on.
  static inline std::function<int()> wornArmorId;
  static inline std::function<bool(int)> restoreArmor;

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Writes the keys and saves the store; a save that changes nothing writes nothing.
  void SaveInventory();
  // Reads them back, selects the saved equipment and draws the weapon.
  void LoadInventory();
  // No saved inventory when the scene started: the scene's equipment and money stand, and
  // the starting kit is given.
  bool firstRun() const { return firstRun_; }

 private:
  void RestoreProgress(Player& player) const;
  void RestoreEquipment() const;
  int StoredId(const char* key, const std::function<bool(int)>& inTable, const char* table,
               const char* instead) const;
  void Warn(const std::string& what) const;

  bool firstRun_ = true;
  bool loaded_ = false;
};
