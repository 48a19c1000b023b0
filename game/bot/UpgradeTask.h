#pragma once
// The bot at the upgrade tree: it opens the tree with the HUD's level-up button and spends
// the waiting level points along a fixed priority (health and damage first), swiping to the
// page that holds each upgrade, tapping it and then the upgrade button. Spending the last
// point closes the tree by itself; with points left and nothing to buy it closes the tree.

#include <vector>

#include "game/bot/ScreenTask.h"
#include "game/player/PlayerUpgrades.h"

class UpgradeTreeUI;

class UpgradeTask : public ScreenTask {
 public:
  using UpgradeType = PlayerUpgrades::UpgradeType;

  // Health and damage, then healing and armor, then the rest of the tree.
  static const std::vector<UpgradeType>& DefaultPriority();

  explicit UpgradeTask(std::vector<UpgradeType> priority = DefaultPriority())
      : priority_(std::move(priority)) {}

  // Whether there are points waiting and an upgrade of the priority to spend one on.
  bool HasWork() const { return Next() != UpgradeType::None; }

  // Level points spent so far.
  int spent() const;

 protected:
  bool IsOpen() const override;
  bool IsShown() const override;
  engine::GameObject* Screen() const override;
  bool Open(std::vector<engine::InputEvent>& input) override;
  bool Act() override;

 private:
  static UpgradeTreeUI* Ui();
  static PlayerUpgrades* Upgrades();
  // The first upgrade of the priority that can be bought now, or None.
  UpgradeType Next() const;
  // A swipe toward the page of an element off the screen; false when it is in sight.
  bool SwipeTo(engine::RectTransform& element);

  std::vector<UpgradeType> priority_;
  int startPoints_ = -1;
  int gestures_ = 0;
};
