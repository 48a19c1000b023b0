/*
 * Runs the upgrade screen: a tap selects an upgrade, Upgrade buys it, and the tree is repainted
 * from what the player's upgrades report, so no unlock state is kept here. Opening pauses the game
 * and sets the hub's uiOpened. Closing shrinks the screen in game time while a routine, held in
 * closing_, waits to hide it; during that time IsShowing already answers false, so the screen can
 * be reopened halfway.
 */
#include "game/ui/upgrades/UpgradeTreeUI.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Input.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/Pause.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryUI.h"
#include "game/items/SaveManager.h"
#include "game/player/Player.h"

using engine::Ease;
using engine::Tween;
using engine::Vec3;
using UpgradeType = PlayerUpgrades::UpgradeType;

LR_COMPONENT(UpgradeTreeUI) {
  type.Field("ui", &UpgradeTreeUI::ui);
  type.Field("upgradeUnlockedColor", &UpgradeTreeUI::upgradeUnlockedColor);
  type.Field("upgradeUnlockableColor", &UpgradeTreeUI::upgradeUnlockableColor);
  type.Field("upgradeLockedColor", &UpgradeTreeUI::upgradeLockedColor);
  type.Field("upgradeDescription", &UpgradeTreeUI::upgradeDescription);
  type.Field("upgradeButton", &UpgradeTreeUI::upgradeButton);
  type.Field("folderButtons", &UpgradeTreeUI::folderButtons);
  type.Field("levelPointsText", &UpgradeTreeUI::levelPointsText);
  type.Field("currentUpgradeType", &UpgradeTreeUI::currentUpgradeType);
  type.Field("upgradedSomething", &UpgradeTreeUI::upgradedSomething);
  type.Field("selectedButton", &UpgradeTreeUI::selectedButton);
  type.Method("ActivateUI", &UpgradeTreeUI::ActivateUI);
  type.Method("DiactivateUI", &UpgradeTreeUI::DiactivateUI);
  type.Method("Upgrade", &UpgradeTreeUI::Upgrade);
  type.Method("UpdateFolder", &UpgradeTreeUI::UpdateFolder);
  type.Method("UpdateVisuals", &UpgradeTreeUI::UpdateVisuals);
}

namespace {

constexpr const char* kSelectAbility = "Select ability to upgrade";
constexpr float kLockedIconAlpha = 0.475f;

// Ties a node of the authored screen to an upgrade. The paths must match the names in the scene: a
// node that is not found is skipped without a message.
struct Place {
  const char* path;  // under "P/"
  UpgradeType upgrade;
};

// In the order they are wired.
constexpr Place kButtons[] = {
    {"Upgrades Health/Health/Skill Health", UpgradeType::Health_1},
    {"Upgrades Health/Health/Skill Health 2", UpgradeType::Health_2},
    {"Upgrades Health/Health/Skill Health 3", UpgradeType::Health_3},
    {"Upgrades Health/Health/Skill Heal", UpgradeType::Heal_1},
    {"Upgrades Health/Health/Skill Heal 2", UpgradeType::Heal_2},
    {"Upgrades Health/Armor/Skill Armor", UpgradeType::Armor_1},
    {"Upgrades Health/Armor/Skill Armor 2", UpgradeType::Armor_2},
    {"Upgrades Health/Armor/Skill Armor 3", UpgradeType::Armor_3},
    {"Upgrades Attack/Attack Melee/Skill Melee", UpgradeType::Melee_1},
    {"Upgrades Attack/Attack Melee/Skill Melee 2", UpgradeType::Melee_2},
    {"Upgrades Attack/Attack Melee/Skill Melee 3", UpgradeType::Melee_3},
    {"Upgrades Attack/Attack Melee/Skill Vampirism", UpgradeType::Vampire_1},
    {"Upgrades Attack/Attack Melee/Skill Vampirism 2", UpgradeType::Vampire_2},
    {"Upgrades Attack/Attack Melee/Skill Poison", UpgradeType::Poison_1},
    {"Upgrades Attack/Attack Melee/Skill Poison 2", UpgradeType::Poison_2},
    {"Upgrades Attack/Attack Range/Skill Range", UpgradeType::Range_1},
    {"Upgrades Attack/Attack Range/Skill Range 2", UpgradeType::Range_2},
    {"Upgrades Attack/Attack Range/Skill Range 3", UpgradeType::Range_3},
    {"Upgrades Attack/Attack Range/Skill Ricochet", UpgradeType::Ricochet_1},
    {"Upgrades Attack/Attack Range/Skill Ricochet 2", UpgradeType::Ricochet_2},
    {"Upgrades Attack/Attack Range/Skill Ammo", UpgradeType::Ammo_1},
    {"Upgrades Attack/Attack Range/Skill Ammo 2", UpgradeType::Ammo_2},
    {"Upgrades Climbing/Climbing/Skill Climbing", UpgradeType::Climbing_1},
    {"Upgrades Climbing/Climbing/Skill Climbing 2", UpgradeType::Climbing_2},
    {"Upgrades Climbing/Climbing/Skill Climbing 3", UpgradeType::Climbing_3},
    {"Upgrades Climbing/Running/Skill Running", UpgradeType::Running_1},
    {"Upgrades Climbing/Running/Skill Running 2", UpgradeType::Running_2},
};

// Each line takes the state of the upgrade it leads to.
constexpr Place kLines[] = {
    {"Upgrades Health/Health/Connection Health 1", UpgradeType::Health_2},
    {"Upgrades Health/Health/Connection Health 2", UpgradeType::Heal_1},
    {"Upgrades Health/Health/Connection 2 Health 1", UpgradeType::Health_3},
    {"Upgrades Health/Health/Connection Heal 1", UpgradeType::Heal_2},
    {"Upgrades Health/Armor/Connection Armor 1", UpgradeType::Armor_2},
    {"Upgrades Health/Armor/Connection Armor 2", UpgradeType::Armor_3},
    {"Upgrades Attack/Attack Melee/Connection Melee 1", UpgradeType::Melee_2},
    {"Upgrades Attack/Attack Melee/Connection Melee 2", UpgradeType::Vampire_1},
    {"Upgrades Attack/Attack Melee/Connection Melee 3", UpgradeType::Poison_1},
    {"Upgrades Attack/Attack Melee/Connection 2 Melee 1", UpgradeType::Melee_3},
    {"Upgrades Attack/Attack Melee/Connection Vampirism 1", UpgradeType::Vampire_2},
    {"Upgrades Attack/Attack Melee/Connection Poison 1", UpgradeType::Poison_2},
    {"Upgrades Attack/Attack Range/Connection Range 1", UpgradeType::Range_2},
    {"Upgrades Attack/Attack Range/Connection Range 2", UpgradeType::Ricochet_1},
    {"Upgrades Attack/Attack Range/Connection Range 3", UpgradeType::Ammo_1},
    {"Upgrades Attack/Attack Range/Connection 2 Range 1", UpgradeType::Range_3},
    {"Upgrades Attack/Attack Range/Connection Ricochet 1", UpgradeType::Ricochet_2},
    {"Upgrades Attack/Attack Range/Connection Ammo 1", UpgradeType::Ammo_2},
    {"Upgrades Climbing/Climbing/Connection Climbing 1", UpgradeType::Climbing_2},
    {"Upgrades Climbing/Climbing/Connection Climbing 2", UpgradeType::Climbing_3},
    {"Upgrades Climbing/Running/Connection Running 1", UpgradeType::Running_2},
};

// The selection grows and shrinks while the game stands still.
void ScaleSelection(engine::GameObject& button, float to, float seconds) {
  // Ends the previous tween first, so that quick taps do not leave two of them pulling at one
  // scale.
  Tween::Kill(button.transform());
  Tween::Scale(button.transform(), Vec3(to), seconds).Unscaled();
}

// The inventory shares the hub's uiOpened flag, so ClearUiOpened asks here before clearing it.
bool InventoryShowing() {
  Inventory* inventory = Inventory::instance;
  return inventory && inventory->inventoryUI && inventory->inventoryUI->IsShowing();
}

}  // namespace

bool UpgradeTreeUI::IsShowing() const {
  // closing_ is set from the start of the shrinking until the routine ends, while the object
  // itself is still active.
  return ui && ui->gameObject().activeSelf() && !closing_;
}

void UpgradeTreeUI::Start() {
  GameManager* hub = GameManager::instance;
  // Fetched once, here. Without it every node is painted as locked, taps show no description and
  // nothing can be bought.
  if (hub && hub->player) playerUpgrades = hub->player->upgrades.get();
  // Adds the tap listeners, so it must run once only; a second pass would handle each tap twice.
  for (const Place& button : kButtons) SetUpButton(button.path, button.upgrade);
  UpdateVisuals();
  if (upgradeDescription) upgradeDescription->text = kSelectAbility;
  if (upgradeButton) upgradeButton->SetActive(false);
  UpdateFolder(0);
  ShowLevelPoints();
}

void UpgradeTreeUI::Update() {
  if (!IsShowing()) return;
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) &&
      !engine::Input::GetKeyDown(engine::KeyCode::Back))
    return;
  // Noted before closing, because IsShowing turns false at once and TakesBackKey must still claim
  // this key press.
  backTakenFrame_ = engine::Time::frameCount();
  DiactivateUI();
}

bool UpgradeTreeUI::TakesBackKey() const {
  // Covers both update orders. If the pause menu asks first, the screen is still showing; if it
  // asks after the screen closed, the frame number matches. From the next frame on, back is free
  // again.
  return IsShowing() || backTakenFrame_ == engine::Time::frameCount();
}

void UpgradeTreeUI::SetUpButton(const std::string& path, UpgradeType upgradeType) {
  engine::GameObject* object = Find(path);
  auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
  if (!button) return;
  // The listener stays with the button, so it holds references it can test on each tap instead of
  // a bare pointer to this screen.
  engine::Ref<UpgradeTreeUI> self(*this);
  engine::Ref<engine::GameObject> tapped(*object);
  button->onClick.AddListener([self, upgradeType, tapped] {
    if (!self || !tapped) return;
    UpgradeTreeUI& screen = *self;
    screen.currentUpgradeType = upgradeType;
    screen.UpdateVisuals();
    if (screen.upgradeDescription && screen.playerUpgrades)
      screen.upgradeDescription->text = screen.playerUpgrades->GetUpgradeDescription(upgradeType);
    // The old selection shrinks before the new one grows. When the same button is tapped twice,
    // the second call replaces the shrinking and the button stays large.
    if (screen.selectedButton) ScaleSelection(*screen.selectedButton, 1, 0.2f);
    screen.selectedButton = tapped;
    ScaleSelection(*tapped, 1.2f, 0.2f);
    // Set again on each tap, so the purchase button shows only for a selection that can be bought
    // now.
    if (screen.upgradeButton)
      screen.upgradeButton->SetActive(screen.playerUpgrades &&
                                      screen.playerUpgrades->CanUnlock(upgradeType));
  });
}

void UpgradeTreeUI::UpdateVisuals() {
  // Repaints the whole tree rather than one node, since a purchase may change what CanUnlock
  // answers for other upgrades.
  for (const Place& button : kButtons) UpdateButtonVisuals(button.path, button.upgrade);
  for (const Place& line : kLines) UpdateWayVisuals(line.path, line.upgrade);
}

void UpgradeTreeUI::UpdateButtonVisuals(const std::string& path, UpgradeType upgradeType) {
  engine::GameObject* object = Find(path);
  if (!object) return;
  if (auto* image = object->GetComponent<engine::Image>()) image->color = StateColor(upgradeType);
  // The icon shows the state by its alpha.
  engine::Transform& button = object->transform();
  // The icon is expected as the second child. A button with fewer children gets only its
  // background colour.
  if (button.childCount() < 2) return;
  if (auto* icon = button.GetChild(1)->gameObject().GetComponent<engine::Image>()) {
    // Owned and purchasable upgrades both show a full icon; the background colour tells them
    // apart.
    const bool open = playerUpgrades && (playerUpgrades->IsUpgradeUnlocked(upgradeType) ||
                                         playerUpgrades->CanUnlock(upgradeType));
    icon->color = engine::Color(1, 1, 1, open ? 1 : kLockedIconAlpha);
  }
}

void UpgradeTreeUI::UpdateWayVisuals(const std::string& path, UpgradeType upgradeType) {
  engine::GameObject* object = Find(path);
  if (auto* image = object ? object->GetComponent<engine::Image>() : nullptr)
    image->color = StateColor(upgradeType);
}

// Takes an index counted from 0, the way PageSwiper's onPageChanged gives it. The active folder is
// slightly darker, with red at 29 of 255 against 34; an index outside the list marks none.
void UpgradeTreeUI::UpdateFolder(int active) {
  for (size_t i = 0; i < folderButtons.size(); ++i) {
    if (!folderButtons[i]) continue;
    const float shade = static_cast<int>(i) == active ? 29 : 34;
    folderButtons[i]->color = engine::Color(shade / 255, (shade - 1) / 255, (shade - 1) / 255, 1);
  }
}

void UpgradeTreeUI::Upgrade() {
  // The button is shown only while the purchase can be made; a press from elsewhere spends
  // no point it does not have.
  if (playerUpgrades && playerUpgrades->CanUnlock(currentUpgradeType))
    playerUpgrades->TryUnlockUpgrade(currentUpgradeType);
  // Hidden after every press; the player has to tap an upgrade again before the next purchase.
  if (upgradeButton) upgradeButton->SetActive(false);
  ShowLevelPoints();

  // Closes by itself once the last point is gone. With points left the screen stays open.
  if (IsShowing() && playerUpgrades && playerUpgrades->levelPoints <= 0) {
    HideLevelUpButton();
    Tween::Kill(*ui);
    // The 0.4 s delay and 0.55 s of shrinking add up to the 0.95 s the routine waits, so change
    // them together. The tween is not unscaled and relies on the resume below.
    Tween::Scale(*ui, Vec3(0), 0.55f).From(Vec3(1)).Delay(0.4f).SetEase(Ease::InBack);
    closing_ = engine::Routines::Start(DiactivateUICoroutine(0.95f), &gameObject());
  }
  // The game runs again whether or not the screen stays open.
  Pause::Off();
  UpdateVisuals();
  upgradedSomething = true;
  // The unlock and the point it cost reach the device together.
  if (SaveManager::instance) SaveManager::instance->SaveInventory();
}

void UpgradeTreeUI::ActivateUI() {
  // If the screen is already showing, its selection and texts are left alone, and only the pause
  // and the flag below are set again.
  if (!IsShowing() && ui) {
    // Reopened while shrinking away: it grows again instead.
    if (closing_) engine::Routines::Stop(closing_);
    closing_ = {};
    ui->gameObject().SetActive(true);
    Tween::Kill(*ui);
    // Unscaled, because the game is paused below and the growth would otherwise stand still.
    Tween::Scale(*ui, Vec3(1), 0.45f).From(Vec3(0)).SetEase(Ease::OutBack).Unscaled();
    UpdateVisuals();
    if (upgradeDescription) upgradeDescription->text = kSelectAbility;
    if (upgradeButton) upgradeButton->SetActive(false);
    // Starts afresh with each opening; Upgrade sets it.
    upgradedSomething = false;
    ShowLevelPoints();
  }
  // Also pauses again if Upgrade had resumed the game with the screen still open.
  Pause::On();
  if (GameManager::instance) GameManager::instance->uiOpened = true;
}

void UpgradeTreeUI::DiactivateUI() {
  if (selectedButton) ScaleSelection(*selectedButton, 1, 0.25f);
  selectedButton = nullptr;
  // False when the screen is already shrinking, so a second call starts no second routine. The
  // rest still runs: the flag is cleared and the game resumed.
  if (IsShowing()) {
    Tween::Kill(*ui);
    Tween::Scale(*ui, Vec3(0), 0.45f).From(Vec3(1)).SetEase(Ease::OutBack);
    // The wait matches the tween's 0.45 s; a shorter one would cut the shrinking off.
    closing_ = engine::Routines::Start(DiactivateUICoroutine(0.45f), &gameObject());
    if (playerUpgrades && playerUpgrades->levelPoints <= 0) HideLevelUpButton();
  }
  ClearUiOpened();
  Pause::Off();
}

// Started after the game was resumed, so the wait runs in game time.
engine::Routine UpgradeTreeUI::DiactivateUICoroutine(float delay) {
  co_await engine::WaitSeconds(delay);
  // Emptied when the wait is over, so that the next ActivateUI finds no routine to stop.
  closing_ = {};
  if (ui) ui->gameObject().SetActive(false);
  // Needed for the closing that Upgrade starts, which does not go through DiactivateUI and leaves
  // the flag set until now.
  ClearUiOpened();
}

void UpgradeTreeUI::ShowLevelPoints() {
  if (levelPointsText && playerUpgrades)
    levelPointsText->text = std::to_string(playerUpgrades->levelPoints);
}

void UpgradeTreeUI::ClearUiOpened() {
  // If the inventory is showing, the flag still belongs to it and stays set.
  if (GameManager::instance && !InventoryShowing()) GameManager::instance->uiOpened = false;
}

void UpgradeTreeUI::HideLevelUpButton() {
  GameManager* hub = GameManager::instance;
  if (hub && hub->levelUpButton) hub->levelUpButton->gameObject().SetActive(false);
}

engine::Color UpgradeTreeUI::StateColor(UpgradeType upgradeType) const {
  if (!playerUpgrades) return upgradeLockedColor;
  // Ownership is tested first, so an owned upgrade keeps its own colour whatever CanUnlock says.
  if (playerUpgrades->IsUpgradeUnlocked(upgradeType)) return upgradeUnlockedColor;
  if (playerUpgrades->CanUnlock(upgradeType)) return upgradeUnlockableColor;
  return upgradeLockedColor;
}

engine::GameObject* UpgradeTreeUI::Find(const std::string& path) const {
  // Paths start below the child "P" of ui. The result is null when ui or the node is absent, and
  // callers test for that.
  engine::Transform* found = ui ? ui->Find("P/" + path) : nullptr;
  return found ? &found->gameObject() : nullptr;
}
