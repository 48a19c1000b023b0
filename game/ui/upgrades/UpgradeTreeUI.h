#pragma once
// The upgrade tree screen, where level points are spent: the upgrades as buttons in three
// folders, joined by lines, each coloured by whether it is unlocked, can be bought now or is
// locked. Tapping a button selects its upgrade and shows its description, and the upgrade
// button when it can be bought. The screen pauses the game while it is open; spending the
// last point closes it by itself and hides the HUD's level-up button.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/player/PlayerUpgrades.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class UpgradeTreeUI : public engine::Component {
 public:
  using UpgradeType = PlayerUpgrades::UpgradeType;

  PlayerUpgrades* playerUpgrades = nullptr;  // the player's, taken before the first frame
  engine::Ref<engine::Transform> ui;         // the screen's root; the tree is under its "P"
  engine::Color upgradeUnlockedColor{1.0f};
  engine::Color upgradeUnlockableColor{1.0f};
  engine::Color upgradeLockedColor{1.0f};
  engine::Ref<engine::Text> upgradeDescription;
  engine::Ref<engine::GameObject> upgradeButton;  // shown only while the selection can be bought
  std::vector<engine::Ref<engine::Image>> folderButtons;
  engine::Ref<engine::Text> levelPointsText;
  UpgradeType currentUpgradeType = UpgradeType::None;
  bool upgradedSomething = false;
  engine::Ref<engine::GameObject> selectedButton;

  // Shown, and not on its way out.
  bool IsShowing() const;
  // Esc and back close the screen while it shows: the pause menu leaves those keys to it,
  // also in the frame it closed.
  bool TakesBackKey() const;

  void Start() override;
  void Update() override;

  void ActivateUI();
  void DiactivateUI();
  void Upgrade();
  void UpdateFolder(int active);

  void SetUpButton(const std::string& path, UpgradeType upgradeType);
  void UpdateVisuals();
  void UpdateButtonVisuals(const std::string& path, UpgradeType upgradeType);
  void UpdateWayVisuals(const std::string& path, UpgradeType upgradeType);
  void ShowLevelPoints();

 private:
  engine::Routine DiactivateUICoroutine(float delay);
  void ClearUiOpened();
  void HideLevelUpButton();
  engine::Color StateColor(UpgradeType upgradeType) const;
  engine::GameObject* Find(const std::string& path) const;

  engine::RoutineHandle closing_;
  uint64_t backTakenFrame_ = ~uint64_t{0};
};
