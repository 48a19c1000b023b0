// The upgrade tree in the shipped world: each upgrade and line coloured by its state, the
// upgrade button shown exactly when the selection can be bought, buying, and the screen
// opening and closing with the pause and the level-up button.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "../../player/ShippedWorld.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Pause.h"
#include "game/ui/upgrades/UpgradeTreeUI.h"

namespace {

using UpgradeType = PlayerUpgrades::UpgradeType;

// The paths in kSlots and kLines are relative to this one. Their first part names the page, which
// TapSlot uses to choose the tab.
constexpr const char* kTree = "Upgrade Tree/Screen/P/";

// Where each upgrade's button sits, and the lines that lead to an upgrade.
struct Slot {
  const char* path;
  UpgradeType upgrade;
};
constexpr Slot kSlots[] = {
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
// A line takes the state of the upgrade it leads to, not of the one it leaves. "Connection Melee
// 2" is coloured for Vampire_1, so it turns unlockable once Melee_1 is bought and a point is left.
// The six roots have no line leading to them, which is why there are 21 lines for 27 buttons.
constexpr Slot kLines[] = {
    {"Upgrades Health/Health/Connection Health 1", UpgradeType::Health_2},
    {"Upgrades Health/Health/Connection 2 Health 1", UpgradeType::Health_3},
    {"Upgrades Health/Health/Connection Health 2", UpgradeType::Heal_1},
    {"Upgrades Health/Health/Connection Heal 1", UpgradeType::Heal_2},
    {"Upgrades Health/Armor/Connection Armor 1", UpgradeType::Armor_2},
    {"Upgrades Health/Armor/Connection Armor 2", UpgradeType::Armor_3},
    {"Upgrades Attack/Attack Melee/Connection Melee 1", UpgradeType::Melee_2},
    {"Upgrades Attack/Attack Melee/Connection 2 Melee 1", UpgradeType::Melee_3},
    {"Upgrades Attack/Attack Melee/Connection Melee 2", UpgradeType::Vampire_1},
    {"Upgrades Attack/Attack Melee/Connection Vampirism 1", UpgradeType::Vampire_2},
    {"Upgrades Attack/Attack Melee/Connection Melee 3", UpgradeType::Poison_1},
    {"Upgrades Attack/Attack Melee/Connection Poison 1", UpgradeType::Poison_2},
    {"Upgrades Attack/Attack Range/Connection Range 1", UpgradeType::Range_2},
    {"Upgrades Attack/Attack Range/Connection 2 Range 1", UpgradeType::Range_3},
    {"Upgrades Attack/Attack Range/Connection Range 2", UpgradeType::Ricochet_1},
    {"Upgrades Attack/Attack Range/Connection Ricochet 1", UpgradeType::Ricochet_2},
    {"Upgrades Attack/Attack Range/Connection Range 3", UpgradeType::Ammo_1},
    {"Upgrades Attack/Attack Range/Connection Ammo 1", UpgradeType::Ammo_2},
    {"Upgrades Climbing/Climbing/Connection Climbing 1", UpgradeType::Climbing_2},
    {"Upgrades Climbing/Climbing/Connection Climbing 2", UpgradeType::Climbing_3},
    {"Upgrades Climbing/Running/Connection Running 1", UpgradeType::Running_2},
};

// Unlockable means that the upgrade can be bought right now. Locked covers two cases, a
// requirement still missing and no point to spend, so with zero points even a root counts as
// Locked.
enum class State { Unlocked, Unlockable, Locked };

class UpgradeTreeTest : public ShippedWorld {
 protected:
  void SetUp() override {
    // The base sets up the world first, as the lines below read the tree and the player from
    // GameManager::instance.
    ShippedWorld::SetUp();
    tree = GameManager::instance->upgradeUI.Get();
    // A fatal failure here keeps the test body from running, so the tests can use tree without
    // checking it.
    ASSERT_NE(tree, nullptr);
    // This pointer is borrowed; the player's smart pointer keeps the ownership.
    upgrades = GameManager::instance->player->upgrades.get();
  }
  // The pause is static state that outlives a test. Some tests end with the tree still open, and
  // without this the next one would start paused.
  void TearDown() override { Pause::Off(); }

  // Points to spend, as level-ups give them, then the level-up button tapped.
  void OpenWith(int points) {
    // Each level-up gives one point, so the loop leaves exactly the points asked for on top of
    // those already there.
    for (int i = 0; i < points; ++i) GameManager::instance->player->LevelUp();
    Seconds(0.6);
    if (points > 0) {
      Tap("Canvas/Level Up Button", 3);
    } else {
      // Without points there is no level-up button to tap, so the tree is opened directly.
      tree->ActivateUI();
      support::StepFrames(engine, 1);
    }
    support::StepSeconds(engine, 0.5);  // it grows in while the game stands still
  }
  // Selects an upgrade as a player would: first the tab of its page, since the button may be on a
  // page off the screen, then the button itself once the page has stopped moving.
  void TapSlot(const std::string& path) {
    const std::string page = path.substr(0, path.find('/'));
    // Any page name other than the first two falls through to the climbing tab, so a new page
    // needs its own case here.
    const char* tab = page == "Upgrades Health"   ? "Health Tab"
                      : page == "Upgrades Attack" ? "Attack Tab"
                                                  : "Climbing Tab";
    Tap(("Upgrade Tree/Screen/Header/Tabs/" + std::string(tab)).c_str(), 3);
    support::StepSeconds(engine, 0.6);  // the glide to its page
    Tap((kTree + path).c_str(), 3);
  }
  // The path has to name an object in the scene, as the result is dereferenced at once. Hidden
  // objects are looked up this way too.
  engine::GameObject& Object(const std::string& path) { return *engine.scene().Find(path); }
  engine::Color ColorOf(const std::string& path) {
    return Object(kTree + path).GetComponent<engine::Image>()->color;
  }
  // The icon is the button's second child, index 1, so this depends on the order of the children
  // in the scene.
  float IconAlpha(const std::string& path) {
    return Object(kTree + path)
        .transform()
        .GetChild(1)
        ->gameObject()
        .GetComponent<engine::Image>()
        ->color.a;
  }
  // The colours come from the tree's own fields, so the tests check which state an upgrade is in
  // and do not depend on the shades chosen for it.
  engine::Color Colour(State state) {
    return state == State::Unlocked     ? tree->upgradeUnlockedColor
           : state == State::Unlockable ? tree->upgradeUnlockableColor
                                        : tree->upgradeLockedColor;
  }
  // Every button and line in the state `expected` gives its upgrade.
  void ExpectStates(const std::function<State(UpgradeType)>& expected) {
    for (const Slot& slot : kSlots) {
      const State state = expected(slot.upgrade);
      EXPECT_EQ(ColorOf(slot.path), Colour(state)) << slot.path;
      // The icon carries the state as well: it is dimmed to 0.475 when locked and opaque in the
      // other two states.
      EXPECT_FLOAT_EQ(IconAlpha(slot.path), state == State::Locked ? 0.475f : 1) << slot.path;
    }
    for (const Slot& line : kLines)
      EXPECT_EQ(ColorOf(line.path), Colour(expected(line.upgrade))) << line.path;
  }
  // This asks for the whole chain of parents, so an object that is itself active still counts as
  // not shown while its screen is hidden.
  bool Shown(const char* path) { return Object(path).activeInHierarchy(); }
  bool BuyButtonShown() { return Shown("Upgrade Tree/Screen/Footer/Upgrade Button"); }
  std::string Description() {
    return Object("Upgrade Tree/Screen/Footer/Description/Text").GetComponent<engine::Text>()->text;
  }
  // Tells whether game time moves by stepping three frames and comparing the clock. Calling it
  // therefore advances the world by those frames.
  bool Running() {
    const double before = engine.clock().time;
    support::StepFrames(engine, 3);
    return engine.clock().time > before;
  }

  UpgradeTreeUI* tree = nullptr;
  PlayerUpgrades* upgrades = nullptr;
};

// These upgrades have no requirement, so a single point is enough to make all six of them
// unlockable.
const std::set<UpgradeType> kRoots = {UpgradeType::Health_1,   UpgradeType::Armor_1,
                                      UpgradeType::Melee_1,    UpgradeType::Range_1,
                                      UpgradeType::Climbing_1, UpgradeType::Running_1};

TEST_F(UpgradeTreeTest, TheLevelUpButtonOpensItPausedAndItsBackButtonClosesIt) {
  EXPECT_FALSE(Shown("Upgrade Tree/Screen"));
  OpenWith(1);
  EXPECT_TRUE(tree->IsShowing());
  EXPECT_TRUE(Pause::paused);
  EXPECT_FALSE(Running());
  EXPECT_TRUE(GameManager::instance->uiOpened);
  EXPECT_FALSE(Shown("Pause Menu/Pause Button")) << "the screen has the top to itself";
  EXPECT_EQ(Description(), "Select ability to upgrade");
  EXPECT_FALSE(BuyButtonShown());
  EXPECT_EQ(Object("Upgrade Tree/Screen/Header/Points/Number").GetComponent<engine::Text>()->text,
            "1");

  Tap("Upgrade Tree/Screen/Header/Close Button", 3);
  EXPECT_FALSE(Pause::paused);
  EXPECT_FALSE(GameManager::instance->uiOpened);
  EXPECT_TRUE(Shown("Canvas/Level Up Button")) << "a point is left to spend";
  // Closing lifts the pause at once, but the screen needs this time to shrink before it is hidden.
  Seconds(0.5);
  EXPECT_FALSE(Shown("Upgrade Tree/Screen"));
  EXPECT_TRUE(Shown("Pause Menu/Pause Button"));
}

TEST_F(UpgradeTreeTest, WithNoPointsNothingCanBeBoughtAndTappingShowsOnlyTheDescription) {
  upgrades->UnlockUpgrade(UpgradeType::Armor_1);
  // The points are cleared after the unlock, so the count is zero whatever the unlock did to it.
  upgrades->levelPoints = 0;
  OpenWith(0);
  ExpectStates(
      [](UpgradeType t) { return t == UpgradeType::Armor_1 ? State::Unlocked : State::Locked; });
  // Ricochet is locked twice over here, with no points and its requirement missing, and still has
  // to describe itself.
  TapSlot("Upgrades Attack/Attack Range/Skill Ricochet");
  EXPECT_EQ(Description(), "Bullets have a chance to ricochet at the enemy");
  EXPECT_FALSE(BuyButtonShown());
}

TEST_F(UpgradeTreeTest, OnePointOpensTheSixRootsAndBuyingTheLastOneClosesTheScreen) {
  OpenWith(1);
  ExpectStates([](UpgradeType t) { return kRoots.count(t) ? State::Unlockable : State::Locked; });

  // The point is there but Melee_1 is not, which shows that points alone do not bring up the
  // upgrade button.
  TapSlot("Upgrades Attack/Attack Melee/Skill Melee 2");
  EXPECT_EQ(Description(), "+2 damage for melee weapons");
  EXPECT_FALSE(BuyButtonShown()) << "its requirement is not unlocked";
  TapSlot("Upgrades Attack/Attack Melee/Skill Melee");
  EXPECT_EQ(Description(), "+1 damage for melee weapons");
  ASSERT_TRUE(BuyButtonShown());
  // Gives both scale changes time to finish, as the exact end values are compared next.
  Seconds(0.3);
  EXPECT_FLOAT_EQ(Object(std::string(kTree) + "Upgrades Attack/Attack Melee/Skill Melee")
                      .transform()
                      .localScale()
                      .x,
                  1.2f)
      << "the selection is enlarged";
  EXPECT_FLOAT_EQ(Object(std::string(kTree) + "Upgrades Attack/Attack Melee/Skill Melee 2")
                      .transform()
                      .localScale()
                      .x,
                  1)
      << "and the one before shrinks back";

  Tap("Upgrade Tree/Screen/Footer/Upgrade Button", 3);
  EXPECT_TRUE(upgrades->IsUpgradeUnlocked(UpgradeType::Melee_1));
  EXPECT_EQ(upgrades->levelPoints, 0);
  EXPECT_EQ(GameManager::instance->player->meleeDamage, 2);
  // Spending the last point locks every other upgrade again, the remaining roots included. Melee_2
  // is locked too, although its requirement has just been met.
  ExpectStates(
      [](UpgradeType t) { return t == UpgradeType::Melee_1 ? State::Unlocked : State::Locked; });
  EXPECT_FALSE(BuyButtonShown());
  EXPECT_FALSE(Shown("Canvas/Level Up Button"));
  // The pause ends with the purchase, while the screen is still on its way out.
  EXPECT_FALSE(Pause::paused);
  EXPECT_EQ(engine::Store().GetInt("Melee_1"), 1);
  EXPECT_FALSE(engine::Store().hasChanges()) << "saved with the point it cost";
  // The default of -1 tells a stored zero from a key that was never written.
  EXPECT_EQ(engine::Store().GetInt("levelPoints", -1), 0);

  // The game clock can measure the closing because the purchase has already set it running again.
  const double bought = engine.clock().time;
  support::StepUntil(
      engine, [&] { return !Shown("Upgrade Tree/Screen"); }, 2);
  EXPECT_NEAR(engine.clock().time - bought, 0.95, 0.03) << "it shrinks away by itself";
  EXPECT_FALSE(GameManager::instance->uiOpened);
}

TEST_F(UpgradeTreeTest, WithPointsLeftBuyingKeepsTheScreenOpenButTheGameRunsAgain) {
  OpenWith(2);
  TapSlot("Upgrades Attack/Attack Melee/Skill Melee");
  Tap("Upgrade Tree/Screen/Footer/Upgrade Button", 3);
  EXPECT_EQ(Object("Upgrade Tree/Screen/Header/Points/Number").GetComponent<engine::Text>()->text,
            "1");
  EXPECT_TRUE(Running());
  // This is longer than the 0.95 seconds in which the screen goes away after the last point is
  // spent, so a closing started by mistake would have finished by now.
  Seconds(1.5);
  EXPECT_TRUE(tree->IsShowing());
  EXPECT_TRUE(Shown("Canvas/Level Up Button"));
  // Only the direct followers of Melee_1 open. Melee_3, Vampire_2 and Poison_2 each wait for one
  // of these three.
  const std::set<UpgradeType> opened = {UpgradeType::Melee_2, UpgradeType::Vampire_1,
                                        UpgradeType::Poison_1};
  ExpectStates([&](UpgradeType t) {
    // This has to come before the lookup below, because Melee_1 is also one of the roots and would
    // otherwise be expected as unlockable.
    if (t == UpgradeType::Melee_1) return State::Unlocked;
    return kRoots.count(t) || opened.count(t) ? State::Unlockable : State::Locked;
  });

  // An upgrade already unlocked shows what it does, and nothing to buy.
  TapSlot("Upgrades Attack/Attack Melee/Skill Melee");
  EXPECT_EQ(Description(), "+1 damage for melee weapons");
  EXPECT_FALSE(BuyButtonShown());
  // Poison_1 was locked before the purchase; its requirement is now met and the remaining point
  // pays for it.
  TapSlot("Upgrades Attack/Attack Melee/Skill Poison");
  EXPECT_TRUE(BuyButtonShown());
}

TEST_F(UpgradeTreeTest, EscClosesTheTreeWithoutOpeningThePauseMenu) {
  OpenWith(1);
  // Held for one frame and then released, this is a single key press. It must be used up by the
  // tree, since the checks below want both the tree and the pause menu closed.
  input.SetKey(engine::KeyCode::Escape, true);
  support::StepFrames(engine, 1);
  input.SetKey(engine::KeyCode::Escape, false);
  Seconds(0.6);
  EXPECT_FALSE(Shown("Upgrade Tree/Screen"));
  EXPECT_FALSE(Shown("Pause Menu/Menu"));
  EXPECT_FALSE(Pause::paused);
}

TEST_F(UpgradeTreeTest, ClosingWithNoPointsLeftHidesTheLevelUpButton) {
  OpenWith(1);
  // The point disappears without a purchase, so closing has to go by the count as it is now and
  // not as it was on opening.
  upgrades->levelPoints = 0;
  tree->DiactivateUI();
  EXPECT_FALSE(Shown("Canvas/Level Up Button"));
}

TEST_F(UpgradeTreeTest, ReopenedWhileShrinkingAwayItGrowsBackAndStaysOpen) {
  OpenWith(1);
  tree->DiactivateUI();
  // At this moment the screen is partly shrunk but not yet hidden.
  Seconds(0.2);
  tree->ActivateUI();
  // A full second runs past the time when the interrupted closing would have hidden the screen, so
  // a hide left over from it would show up here.
  Seconds(1);
  EXPECT_TRUE(Shown("Upgrade Tree/Screen"));
  EXPECT_FLOAT_EQ(Object("Upgrade Tree/Screen").transform().localScale().x, 1);
  EXPECT_TRUE(Pause::paused);
}

TEST_F(UpgradeTreeTest, TheFolderTabsFollowThePageShown) {
  OpenWith(1);
  auto tabShade = [&](const char* tab) {
    return Object(std::string("Upgrade Tree/Screen/Header/Tabs/") + tab)
        .GetComponent<engine::Image>()
        ->color;
  };
  // The two shades differ by only 5 / 255 in each channel, so they are compared exactly and not by
  // eye.
  const engine::Color active(29 / 255.f, 28 / 255.f, 28 / 255.f, 1);
  const engine::Color other(34 / 255.f, 33 / 255.f, 33 / 255.f, 1);
  EXPECT_EQ(tabShade("Health Tab"), active);
  EXPECT_EQ(tabShade("Climbing Tab"), other);
  Tap("Upgrade Tree/Screen/Header/Tabs/Climbing Tab", 3);
  // The tabs are checked right after the tap and the page's position only after the wait below,
  // because the shade changes at once while the page still has to glide.
  EXPECT_EQ(tabShade("Climbing Tab"), active);
  EXPECT_EQ(tabShade("Health Tab"), other);
  Seconds(0.6);
  const engine::Rect page = Object(std::string(kTree) + "Upgrades Climbing")
                                .GetComponent<engine::RectTransform>()
                                ->GetScreenRect();
  // The left edge at 0 means that the panel has moved by two whole pages; half a pixel is allowed
  // for rounding.
  EXPECT_NEAR(page.min.x, 0, 0.5) << "the third page fills the screen";
}

TEST_F(UpgradeTreeTest, ALevelUpWritesThePointsToSpend) {
  // The tree is never opened in this test, so the number has to be written while the screen is
  // hidden.
  GameManager::instance->player->LevelUp();
  GameManager::instance->player->LevelUp();
  EXPECT_EQ(Object("Upgrade Tree/Screen/Header/Points/Number").GetComponent<engine::Text>()->text,
            "2");
}

}  // namespace
