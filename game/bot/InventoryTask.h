#pragma once
// The bot at its belongings: it opens the inventory screen with the HUD's bag button, uses a
// healing item (a double tap on it) while its health is at half or below, drags a weapon that
// hits harder than the one held (of the same kind) onto the weapon slot and a stronger armor
// set onto the armor slot, and closes the screen.

#include <map>
#include <string>

#include "game/bot/ScreenTask.h"

class InventorySlot;
class Item;
class InventoryUI;

class InventoryTask : public ScreenTask {
 public:
  static constexpr int kTries = 4;  // of one item before the bot gives it up

  // Whether opening the bag would heal or equip anything, as things stand.
  static bool HasWork();

  int healed() const { return healed_; }
  int equipped() const { return equipped_; }

  // Health at or below this share of the most is low.
  static constexpr float kLowHealth = 0.5f;
  static bool HealthIsLow();

 protected:
  engine::ModalScreen* Modal() const override;
  bool Open(std::vector<engine::InputEvent>& input) override;
  bool Act() override;

 private:
  static InventoryUI* Ui();
  // The healing item that makes up the missing health with the least to spare.
  InventorySlot* BestHeal();
  InventorySlot* BetterGear();
  void TakeStock();

  std::map<std::string, int> tries_;
  int healed_ = 0;
  int equipped_ = 0;
  int lastHealth_ = -1;
  const Item* lastWeapon_ = nullptr;
  const Item* lastArmor_ = nullptr;
  bool counting_ = false;
};
