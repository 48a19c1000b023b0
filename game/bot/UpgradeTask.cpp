/*
 * Spends level points by asking, before every gesture, which upgrade of the priority can be
 * unlocked now, and moving one step closer to it. Reaching an upgrade can take several calls of
 * Act: swipes until its button is on the screen, a tap that selects it, then a tap on the buy
 * button. No step is remembered; each call reads the tree's selection and the button's position
 * again, so a missed gesture is simply repeated. The gesture count keeps that repetition finite.
 */
#include "game/bot/UpgradeTask.h"

#include <algorithm>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/ui/upgrades/UpgradeTreeUI.h"

using UpgradeType = PlayerUpgrades::UpgradeType;

namespace {

// Gestures on one open tree before the bot gives up (a tap or swipe that misses).
constexpr int kGestures = 80;

// The tree's button of each upgrade, by object name.
const char* ButtonName(UpgradeType type) {
  switch (type) {
    case UpgradeType::Health_1:
      return "Skill Health";
    case UpgradeType::Health_2:
      return "Skill Health 2";
    case UpgradeType::Health_3:
      return "Skill Health 3";
    case UpgradeType::Heal_1:
      return "Skill Heal";
    case UpgradeType::Heal_2:
      return "Skill Heal 2";
    case UpgradeType::Armor_1:
      return "Skill Armor";
    case UpgradeType::Armor_2:
      return "Skill Armor 2";
    case UpgradeType::Armor_3:
      return "Skill Armor 3";
    case UpgradeType::Melee_1:
      return "Skill Melee";
    case UpgradeType::Melee_2:
      return "Skill Melee 2";
    case UpgradeType::Melee_3:
      return "Skill Melee 3";
    case UpgradeType::Vampire_1:
      return "Skill Vampirism";
    case UpgradeType::Vampire_2:
      return "Skill Vampirism 2";
    case UpgradeType::Poison_1:
      return "Skill Poison";
    case UpgradeType::Poison_2:
      return "Skill Poison 2";
    case UpgradeType::Range_1:
      return "Skill Range";
    case UpgradeType::Range_2:
      return "Skill Range 2";
    case UpgradeType::Range_3:
      return "Skill Range 3";
    case UpgradeType::Ricochet_1:
      return "Skill Ricochet";
    case UpgradeType::Ricochet_2:
      return "Skill Ricochet 2";
    case UpgradeType::Ammo_1:
      return "Skill Ammo";
    case UpgradeType::Ammo_2:
      return "Skill Ammo 2";
    case UpgradeType::Climbing_1:
      return "Skill Climbing";
    case UpgradeType::Climbing_2:
      return "Skill Climbing 2";
    case UpgradeType::Climbing_3:
      return "Skill Climbing 3";
    case UpgradeType::Running_1:
      return "Skill Running";
    case UpgradeType::Running_2:
      return "Skill Running 2";
    default:
      return nullptr;  // not on the tree
  }
}

}  // namespace

const std::vector<UpgradeType>& UpgradeTask::DefaultPriority() {
  // This order is a preference, not a chain: an entry that cannot be unlocked yet is passed over
  // and gets its turn once it can be, ahead of everything listed after it.
  static const std::vector<UpgradeType> order{
      UpgradeType::Health_1,   UpgradeType::Melee_1,    UpgradeType::Health_2,
      UpgradeType::Melee_2,    UpgradeType::Range_1,    UpgradeType::Health_3,
      UpgradeType::Melee_3,    UpgradeType::Range_2,    UpgradeType::Range_3,
      UpgradeType::Heal_1,     UpgradeType::Heal_2,     UpgradeType::Armor_1,
      UpgradeType::Armor_2,    UpgradeType::Armor_3,    UpgradeType::Climbing_1,
      UpgradeType::Running_1,  UpgradeType::Vampire_1,  UpgradeType::Vampire_2,
      UpgradeType::Poison_1,   UpgradeType::Poison_2,   UpgradeType::Ammo_1,
      UpgradeType::Ammo_2,     UpgradeType::Ricochet_1, UpgradeType::Ricochet_2,
      UpgradeType::Climbing_2, UpgradeType::Climbing_3, UpgradeType::Running_2};
  return order;
}

UpgradeTreeUI* UpgradeTask::Ui() {
  return GameManager::instance ? GameManager::instance->upgradeUI.Get() : nullptr;
}

PlayerUpgrades* UpgradeTask::Upgrades() {
  Player* player = GameManager::instance ? GameManager::instance->player.Get() : nullptr;
  return player ? player->upgrades.get() : nullptr;
}

int UpgradeTask::spent() const {
  PlayerUpgrades* upgrades = Upgrades();
  // startPoints_ stays at -1 until the first Act, and until then nothing counts as spent. A start
  // of 5 with 2 points left gives 3.
  return upgrades && startPoints_ >= 0 ? startPoints_ - upgrades->levelPoints : 0;
}

// Modal() is not overridden here, so this and the next two methods answer from the tree itself in
// place of a modal frame.
bool UpgradeTask::IsOpen() const {
  UpgradeTreeUI* tree = Ui();
  return tree && tree->IsShowing();
}

bool UpgradeTask::IsShown() const {
  UpgradeTreeUI* tree = Ui();
  return tree && tree->ui && tree->ui->gameObject().activeSelf();
}

engine::GameObject* UpgradeTask::Screen() const {
  UpgradeTreeUI* tree = Ui();
  return tree && tree->ui ? &tree->ui->gameObject() : nullptr;
}

bool UpgradeTask::Open(std::vector<engine::InputEvent>&) {
  PlayerUpgrades* upgrades = Upgrades();
  if (!upgrades || upgrades->levelPoints <= 0) return false;
  return TapHudButton("Level Up Button");
}

UpgradeType UpgradeTask::Next() const {
  PlayerUpgrades* upgrades = Upgrades();
  if (!upgrades) return UpgradeType::None;
  // Types without a button are skipped even if they could be unlocked, so Act can pass ButtonName
  // of the result straight to the search by name.
  for (UpgradeType type : priority_)
    if (ButtonName(type) && upgrades->CanUnlock(type)) return type;
  return UpgradeType::None;
}

bool UpgradeTask::SwipeTo(engine::RectTransform& element) {
  const engine::Vec2 screen = engine::Input::screenSize();
  // The centre alone decides: a button partly cut off by the screen's edge still counts as in
  // sight, since its middle can be tapped.
  const float x = ScreenTaps::ScreenRect(element).center().x;
  if (x >= 0 && x <= screen.x) return false;
  // A swipe across most of the screen's width, at the height of the element, on the pages.
  const float y = ScreenTaps::ScreenRect(element).center().y;
  // On a screen 1000 wide, a button centred at 1500 gives a drag from 800 to 200, which pulls the
  // pages left; one at -500 gives 200 to 800.
  const float from = x > screen.x ? 0.8f : 0.2f;
  taps().Drag({screen.x * from, y}, {screen.x * (1 - from), y});
  return true;
}

bool UpgradeTask::Act() {
  PlayerUpgrades* upgrades = Upgrades();
  UpgradeTreeUI* tree = Ui();
  engine::GameObject* root = Screen();
  if (!upgrades || !tree || !root) return false;
  // Taken once, before the first gesture can spend anything, as the base for spent().
  if (startPoints_ < 0) startPoints_ = upgrades->levelPoints;
  // The count goes up only while points remain. Calls 1 to 80 may make a gesture; the 81st ends
  // the work.
  if (upgrades->levelPoints <= 0 || ++gestures_ > kGestures) return false;

  const UpgradeType next = Next();
  if (next == UpgradeType::None) return false;
  // The buy button acts on the tree's current selection, so it is tapped only when that selection
  // is the wanted upgrade. Otherwise a point could go to another one.
  if (tree->currentUpgradeType == next && tree->upgradeButton &&
      tree->upgradeButton->activeInHierarchy()) {
    engine::RectTransform* buy = ScreenTaps::FindByName(*root, "Upgrade Button");
    return buy && taps().Tap(*buy);
  }
  engine::RectTransform* button = ScreenTaps::FindByName(*root, ButtonName(next));
  if (!button) return false;
  // One gesture per call: after a swipe the tap is left to a later call, when the button's new
  // position can be read.
  return SwipeTo(*button) || taps().Tap(*button);
}
