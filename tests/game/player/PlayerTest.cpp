// The player's numbers as a player sees them: experience and levels, the health bar, hits,
// regeneration, defeat and respawn, and the pop-up notices.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "support/Stepping.h"

using engine::Vec3;

namespace {

// Drives a Player through a small JSON world and checks its numbers against the engine's clock and
// the scale of the HUD objects. The fixture loads this world and runs one frame before each test.
// The tests then call the player's methods, step the clock to chosen moments and compare health,
// experience and the pop-ups. Timed effects are mostly checked just before and just after the
// moment they are due, so a changed duration fails one side of the pair. The health bar's x scale
// of 2 matters: it is taken as the full size, so all the bar figures derive from it.
const char* kWorld = R"({
  "objects": [
    {"name": "Hub", "components": [{"type": "GameManager", "player": "Player",
      "transition": "Canvas/Transition", "levelUpButton": "Canvas/Level Up Button"}]},
    {"name": "Player", "tag": "Player", "position": [3, 0, 4],
     "components": [{"type": "Player", "healthBar": "Canvas/Health Bar",
                     "levelUpNotification": "Canvas/Level Up", "tooHigh": "Canvas/Too High"}]},
    {"name": "Canvas", "children": [
      {"name": "Health Bar", "scale": [2, 1, 1]},
      {"name": "Level Up", "active": false},
      {"name": "Level Up Button", "active": false, "components": [{"type": "Button"}]},
      {"name": "Too High", "active": false},
      {"name": "Transition", "active": false,
       "components": [{"type": "Image", "color": [0, 0, 0, 0]}]}
    ]}
  ]
})";

class PlayerTest : public testing::Test {
 protected:
  // The player can only be looked up once the scene is loaded, and the pointer stays owned by that
  // scene. The frame that follows lets the world tick once, so test bodies start from a running
  // player.
  void SetUp() override {
    engine::LoadSceneJson(engine, engine::Json::parse(kWorld), "world.json");
    player = engine.scene().Find("Player")->GetComponent<Player>();
    engine.Frame(1 / 60.f);
  }

  double Now() { return engine.clock().time; }
  // Takes a moment on the clock, not a length of time, so callers pass a saved start plus an
  // offset. Several checks in one test can then share a start without adding up stepping errors.
  void RunUntil(double time) { support::StepToTime(engine, time); }
  engine::GameObject& Ui(const char* name) {
    return *engine.scene().Find(std::string("Canvas/") + name);
  }
  // The bar shows health as 2 * health / maxHealth: 6 of 10 points reads 1.2.
  float Bar() { return Ui("Health Bar").transform().localScale().x; }

  engine::Engine engine;
  Player* player = nullptr;
};

TEST_F(PlayerTest, StartsWithFullHealthAndTheBarReadAsItsFullSize) {
  EXPECT_EQ(player->health, 10);
  EXPECT_EQ(player->level, 1);
  EXPECT_EQ(player->xp, 0);
  EXPECT_FLOAT_EQ(player->healthBarMaxSize, 2);
  EXPECT_EQ(player->respawnLocation, Vec3(3, 0, 4));
  EXPECT_EQ(GameManager::instance->player.Get(), player);
}

struct XPCase {
  std::vector<int> gains;
  int level, xp;
};

// The cases imply costs of 10, 25 and 40 for leaving levels 1, 2 and 3. A gain of 40 pays 10 and
// leaves 30; a further gain of 0 pays 25 from that and leaves 5 at level 3.
TEST_F(PlayerTest, ExperienceRaisesOneLevelPerGain) {
  const XPCase cases[] = {
      {{40}, 2, 30},    // 30 would cover level 2 too, but one call raises one level
      {{40, 0}, 3, 5},  // the next call takes the surplus
      {{9}, 1, 9},     {{9, 1}, 2, 0}, {{10, 25, 40}, 4, 0},
  };
  for (const XPCase& c : cases) {
    // All cases share one player, so level, experience and points are reset together. The points
    // must restart at 0 for the level - 1 check to hold.
    player->level = 1;
    player->xp = 0;
    player->upgrades->levelPoints = 0;
    for (int gain : c.gains) player->AddXP(gain, false);
    EXPECT_EQ(player->level, c.level) << "gains " << testing::PrintToString(c.gains);
    EXPECT_EQ(player->xp, c.xp) << "gains " << testing::PrintToString(c.gains);
    EXPECT_EQ(player->upgrades->levelPoints, c.level - 1);
  }
}

TEST_F(PlayerTest, LevelUpHealsShowsTheButtonAndHidesTheNotice1_8SecondsLater) {
  player->Damage(6);
  // The test world names no level-up effect, so one is built here and made a template. The copy is
  // then looked for among the player's children, at the player's position.
  engine::GameObject& effect = engine.scene().CreateObject("Level Up Effect");
  engine.scene().MakeTemplate(effect);
  GameManager::instance->levelUpEffect = &effect;

  double start = Now();
  player->LevelUp();
  EXPECT_EQ(player->health, 10);
  EXPECT_EQ(player->level, 2);
  EXPECT_EQ(player->upgrades->levelPoints, 1);
  EXPECT_TRUE(Ui("Level Up").activeSelf());
  EXPECT_TRUE(Ui("Level Up Button").activeSelf());
  EXPECT_EQ(Ui("Level Up Button").transform().localScale(), Vec3(0));
  engine::Transform* spawned = player->transform().Find("Level Up Effect");
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->position(), Vec3(3, 0, 4));

  RunUntil(start + 0.55);
  EXPECT_NEAR(Ui("Level Up").transform().localScale().x, 1, 1e-4);
  EXPECT_NEAR(Ui("Level Up Button").transform().localScale().y, 0.75, 1e-4);
  RunUntil(start + 1.78);
  EXPECT_TRUE(Ui("Level Up").activeSelf());
  RunUntil(start + 1.85);
  EXPECT_FALSE(Ui("Level Up").activeSelf());
  EXPECT_TRUE(Ui("Level Up Button").activeSelf());
}

TEST_F(PlayerTest, HealCapsAtMaximumAndTimesTheBarByThePointsAskedFor) {
  player->Damage(4);
  RunUntil(Now() + 0.6);
  EXPECT_FLOAT_EQ(Bar(), 1.2f);

  double start = Now();
  // The 20 / 10 * 1.25 gives 2.5 s, hence the check at 2.55. Timed by the 4 points really gained
  // it would take 0.5 s, and the bar would already be full at 1.0.
  player->Heal(20);  // gains 4; the bar still takes 20 / 10 * 1.25 s
  EXPECT_EQ(player->health, 10);
  RunUntil(start + 1.0);
  EXPECT_LT(Bar(), 1.9f);
  RunUntil(start + 2.55);
  EXPECT_FLOAT_EQ(Bar(), 2);

  // 5 / 10 * 1.25 is 0.625 s, so the tween is gone by 0.65.
  player->Heal(5);  // at full health: no points, a bar tween all the same
  EXPECT_EQ(player->health, 10);
  EXPECT_EQ(engine.tweens().activeCount(), 1u);
  RunUntil(Now() + 0.65);
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

struct BarCase {
  const char* name;
  int start;
  int first;   // a hit when negative, a heal when positive
  int second;  // 0.1 s later
  int health;
};

// A later change that ends before an earlier one must still have the last word.
TEST_F(PlayerTest, TwoQuickChangesOfHealthLeaveTheBarAtTheHealthItShows) {
  // The first and last cases start a longer change and cut in with a shorter one: a heal of 4
  // takes 0.5 s and is still running when the hit lands at 0.1 s. Each case ends well inside the 5
  // s regeneration countdown, so no extra point enters the sums.
  const BarCase cases[] = {
      {"a big hit, then a small one", 10, -3, -1, 6},
      {"a small hit, then a big one", 10, -1, -3, 6},
      {"a hit, then a small heal", 10, -3, 1, 8},
      {"a heal, then a small hit", 5, 4, -1, 8},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.name);
    player->health = c.start;
    // Health is assigned directly above, so the bar is brought to match by hand; a start of 5
    // gives 1.0. The tween lasts 0.01 s and is over before the first change.
    engine::Tween::ScaleX(Ui("Health Bar").transform(), 2 * c.start / 10.f, 0.01f);
    RunUntil(Now() + 0.1);
    auto change = [&](int hp) { hp < 0 ? player->Damage(-hp) : player->Heal(hp); };
    change(c.first);
    RunUntil(Now() + 0.1);
    change(c.second);
    RunUntil(Now() + 0.6);
    EXPECT_EQ(player->health, c.health);
    EXPECT_FLOAT_EQ(Bar(), 2 * c.health / 10.f);
  }
}

TEST_F(PlayerTest, DefeatRespawnsBehindTheFadeAndIgnoresHitsMeanwhile) {
  player->money = 7;
  // 5 is below the 10 needed for level 2, so no level-up heals the player before the hits.
  player->AddXP(5, false);
  player->transform().SetPosition(Vec3(20, 1, -5));
  player->Damage(8);
  double start = Now();
  player->Damage(3);  // 2 health left: floored at 0
  EXPECT_EQ(player->health, 0);
  EXPECT_TRUE(player->isDefeated);

  player->Damage(1);
  EXPECT_EQ(player->health, 0);
  RunUntil(start + 2.80);
  EXPECT_FALSE(Ui("Transition").activeSelf());
  RunUntil(start + 2.85);
  EXPECT_TRUE(Ui("Transition").activeSelf());  // the fade has begun
  RunUntil(start + 3.18);
  EXPECT_EQ(player->transform().position(), Vec3(20, 1, -5));
  EXPECT_EQ(player->health, 0);

  RunUntil(start + 3.24);  // respawned while the screen is dark
  EXPECT_EQ(player->transform().position(), Vec3(3, 0, 4));
  EXPECT_EQ(player->health, 10);
  EXPECT_TRUE(player->isDefeated);
  // Health is back at 10 but isDefeated still holds, and it is that flag, not zero health, that
  // must turn this hit away.
  player->Damage(5);
  EXPECT_EQ(player->health, 10);

  RunUntil(start + 3.90);
  EXPECT_TRUE(player->isDefeated);
  RunUntil(start + 3.98);
  EXPECT_FALSE(player->isDefeated);
  RunUntil(start + 5.1);
  EXPECT_FLOAT_EQ(Bar(), 2);
  EXPECT_FALSE(Ui("Transition").activeSelf());
  EXPECT_EQ(player->money, 7);
  EXPECT_EQ(player->xp, 5);

  player->Damage(4);
  EXPECT_EQ(player->health, 6);
}

TEST_F(PlayerTest, RegenerationGivesAPointEveryIntervalAfterTheLastHit) {
  double start = Now();
  player->Damage(3);
  RunUntil(start + 4.0);
  // Without the restart a point would come at 5.0 s and health would read 7 at 8.9. With it the
  // points fall due at 9 and 14 s.
  player->Damage(1);  // restarts the full 5 s
  EXPECT_EQ(player->health, 6);
  RunUntil(start + 8.9);
  EXPECT_EQ(player->health, 6);
  RunUntil(start + 9.1);
  EXPECT_EQ(player->health, 7);
  RunUntil(start + 14.1);
  EXPECT_EQ(player->health, 8);
}

TEST_F(PlayerTest, ACountdownStandingAtZeroGivesTheFirstPointOnTheNextFrame) {
  // The upgrade lifts the maximum to 15 but leaves health at 10, so a player who was full now has
  // room to regenerate. No hit has set the countdown, so the first point comes at once and the
  // next 5 s later.
  player->upgrades->OnUpgrade(PlayerUpgrades::UpgradeType::Health_1);
  EXPECT_EQ(player->maxHealth, 15);
  EXPECT_EQ(player->health, 10);
  engine.Frame(1 / 60.f);
  EXPECT_EQ(player->health, 11);
  double start = Now();
  RunUntil(start + 4.95);
  EXPECT_EQ(player->health, 11);
  RunUntil(start + 5.05);
  EXPECT_EQ(player->health, 12);
}

TEST_F(PlayerTest, AtFullHealthTheCountdownStandsStill) {
  player->regeneration = 2;
  RunUntil(Now() + 3);
  EXPECT_FLOAT_EQ(player->regeneration, 2);
}

TEST_F(PlayerTest, TooHighShownTwiceWithinItsTimeShowsOnce) {
  engine::GameObject& notice = Ui("Too High");
  double start = Now();
  player->ShowTooHigh();
  EXPECT_TRUE(notice.activeSelf());
  RunUntil(start + 1.0);
  player->ShowTooHigh();
  RunUntil(start + 1.2);
  EXPECT_FLOAT_EQ(notice.transform().localScale().x, 1);  // not grown a second time
  RunUntil(start + 1.45);
  EXPECT_FLOAT_EQ(notice.transform().localScale().x, 1);
  // Had the second call at 1.0 restarted the notice, it would still be at full size here.
  RunUntil(start + 1.9);
  EXPECT_LT(notice.transform().localScale().x, 0.9f);  // shrinking since 1.5 s
  RunUntil(start + 1.95);
  EXPECT_TRUE(notice.activeSelf());
  RunUntil(start + 2.05);
  EXPECT_FALSE(notice.activeSelf());

  // Once the notice has closed, a new call must open it again; the guard lasts only while it is
  // showing.
  player->ShowTooHigh();
  EXPECT_TRUE(notice.activeSelf());
}

TEST_F(PlayerTest, MoneyAddsUp) {
  player->AddMoney(15, false);
  // The flag differs between the two calls, yet both amounts count: 15 + 5 is 20.
  player->AddMoney(5, true);
  EXPECT_EQ(player->money, 20);
}

}  // namespace
