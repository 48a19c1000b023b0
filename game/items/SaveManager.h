#pragma once
// Keeps the player's progress on the device. Saving and loading the inventory are not built
// yet; today it holds the item database, readies its names and has it checked against the
// weapon tables before the first frame, so that broken item data stops the game at start.

#include "engine/core/Component.h"

class ItemDatabase;

class SaveManager : public engine::Component {
 public:
  static inline SaveManager* instance = nullptr;

  ItemDatabase* itemDatabase = nullptr;

  void Awake() override;
  void OnDestroy() override;

  // Writes the player's belongings to the store. Not built yet: callers already call it at
  // every moment a save is due.
  void SaveInventory() {}
};
