// The hub's start-up and its screen fade, as the player sees the overlay.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/Vibration.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalEventManager.h"
#include "support/Stepping.h"

namespace {

// The tests load a hub with a hidden, transparent overlay, step the clock to chosen times and read
// the overlay's alpha and active flag. Fades are routines on the engine's scheduler, so they
// advance only as frames are stepped, and the running count tells when they have ended. The hub
// and overlay members are plain pointers into the scene and must not be used once their objects
// are destroyed.
const char* kWorld = R"({
  "objects": [
    {"name": "Hub", "components": [{"type": "GameManager", "transition": "Canvas/Transition"}]},
    {"name": "Canvas", "children": [
      {"name": "Transition", "active": false,
       "components": [{"type": "Image", "color": [0, 0, 0, 0]}]}
    ]}
  ]
})";

class GameManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::LoadSceneJson(engine, engine::Json::parse(kWorld), "world.json");
    // The hub is read before the first frame, so it has to register itself while the scene loads.
    hub = GameManager::instance;
    overlay = engine.scene().Find("Canvas/Transition");
    engine.Frame(1 / 60.f);
  }

  double Now() { return engine.clock().time; }
  void RunUntil(double time) { support::StepToTime(engine, time); }
  float Alpha() { return overlay->GetComponent<engine::Image>()->color.a; }

  engine::Engine engine;
  GameManager* hub = nullptr;
  engine::GameObject* overlay = nullptr;
};

TEST_F(GameManagerTest, StartUpSetsTheHubAndTheFrameRate) {
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->gameObject().name, "Hub");
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  EXPECT_FALSE(hub->uiOpened);
  EXPECT_FALSE(hub->isNight);
}

TEST(GameManagerStartUp, SetsUpVibrationAndAdvertisingWithoutLoggingTheKey) {
  const char* key = "Kq3_test_key_that_must_never_reach_the_log";
  // The key must be in the environment before the load that reads it. That is why this test does
  // without the fixture, whose SetUp would already have loaded the scene. It is removed right
  // after, so later tests do not see it.
  setenv("LEDGERUNNER_AD_KEY", key, 1);
  engine::Engine engine;
  engine::LoadSceneJson(engine, engine::Json::parse(kWorld), "world.json");
  unsetenv("LEDGERUNNER_AD_KEY");
  EXPECT_TRUE(engine::Vibration::Main().isSetUp());
  EXPECT_TRUE(engine::Advertising::Main().initialized());
  engine.Frame(1 / 60.f);
  EXPECT_FALSE(engine.log().Contains(key));
}

TEST_F(GameManagerTest, FadeSingleIsOpaqueFrom0_45To0_6AndGoneAt1_15) {
  double start = Now();
  hub->FadeSingle();
  EXPECT_TRUE(overlay->activeSelf());
  // Time moves in whole frames, so the check waits 0.02 s past 0.45, a little more than one frame
  // of 1/60 s.
  RunUntil(start + 0.47);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  RunUntil(start + 0.6);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  RunUntil(start + 0.9);
  EXPECT_GT(Alpha(), 0);
  EXPECT_LT(Alpha(), 1);
  RunUntil(start + 1.1);
  // The overlay is already transparent but still active; it is switched off later, at 1.15 s.
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(), 0);
  RunUntil(start + 1.17);
  EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(GameManagerTest, TwoFadesInQuickSuccessionEndWithTheOverlayGone) {
  double start = Now();
  hub->FadeSingle();
  RunUntil(start + 0.1);
  hub->FadeSingle();
  EXPECT_EQ(engine.routines().runningCount(), 2u);  // both fade-ins finished at once
  RunUntil(start + 0.65);
  EXPECT_TRUE(overlay->activeSelf());
  // The second fade began at 0.1 s and so ends at 1.15 + 0.1 = 1.25 s, which leaves both finished
  // by now.
  RunUntil(start + 1.3);
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(GameManagerTest, FadeRoutinesWaitForTheCallerToStartThem) {
  // Calling FadeIn only makes the routine. Even after 0.5 s, the sum of its 0.2 s delay and 0.3 s
  // fade, nothing has happened.
  engine::Routine fadeIn = hub->FadeIn(0.2f, 0.3f);
  RunUntil(Now() + 0.5);
  EXPECT_FALSE(overlay->activeSelf());

  double start = Now();
  // The routine is moved into the scheduler, so fadeIn must not be used after this line.
  engine::Routines::Start(std::move(fadeIn));
  RunUntil(start + 0.15);
  EXPECT_FALSE(overlay->activeSelf());
  RunUntil(start + 0.25);
  EXPECT_TRUE(overlay->activeSelf());
  RunUntil(start + 0.6);
  EXPECT_FLOAT_EQ(Alpha(), 1);
}

TEST_F(GameManagerTest, AFadeOutlivingTheHubEndsQuietly) {
  hub->FadeSingle();
  engine::Destroy(hub->gameObject());
  engine.Frame(1 / 60.f);
  EXPECT_EQ(GameManager::instance, nullptr);
  // The overlay goes as well while the fade is still running, so the routine must cope with both
  // objects gone.
  engine::Destroy(*overlay);
  // 1.5 s is longer than the whole 1.15 s fade, so a routine still running afterwards would be
  // stuck.
  RunUntil(Now() + 1.5);
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(GameManagerTest, LeavingTheSceneDropsItsEventListeners) {
  int heard = 0;
  // The event lists are static and could outlive the scene, while these listeners refer to a local
  // variable.
  GlobalEventManager::OnEnemyKilled.AddListener([&](GlobalEnemyManager::EnemyType) { ++heard; });
  GlobalEventManager::OnItemBuy.AddListener([&](Item*) { ++heard; });
  GlobalEventManager::SendEnemyKilled(GlobalEnemyManager::EnemyType::ZOMBIE_COMMON);
  EXPECT_EQ(heard, 1);

  engine.ResetScene();
  EXPECT_EQ(GameManager::instance, nullptr);
  GlobalEventManager::SendEnemyKilled(GlobalEnemyManager::EnemyType::ZOMBIE_COMMON);
  GlobalEventManager::SendItemBuy(nullptr);
  // The 1 is from the kill before the reset; neither the second kill nor the purchase was heard.
  EXPECT_EQ(heard, 1);
}

}  // namespace
