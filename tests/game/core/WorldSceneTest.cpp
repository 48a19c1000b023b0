// The shipped world loads and starts as the game expects it to.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "support/Stepping.h"

namespace {

// Loads the world from the source tree's assets into a bare engine, runs one frame, and reaches
// the rest through GameManager::instance, which the loaded scene must have set. The starting state
// is checked first, because the experience granted afterwards changes the level and brings up the
// button that has to be hidden until then.
TEST(WorldSceneTest, StartsWithTheHubThePlayerAndTheNoticesHidden) {
  engine::Engine engine;
  engine.assetsDirectory = LR_SOURCE_DIR "/assets";
  engine::LoadScene(engine, "scenes/world.json");
  engine.Frame(1 / 60.f);

  GameManager* hub = GameManager::instance;
  ASSERT_NE(hub, nullptr);
  Player* player = hub->player.Get();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->gameObject().CompareTag("Player"));
  EXPECT_EQ(player->health, player->maxHealth);
  EXPECT_GT(player->healthBarMaxSize, 0);
  EXPECT_NE(engine.scene().FindWithTag("Ground"), nullptr);

  ASSERT_TRUE(player->levelUpNotification && player->tooHigh && hub->levelUpButton);
  EXPECT_FALSE(player->levelUpNotification->activeSelf());
  EXPECT_FALSE(player->tooHigh->activeSelf());
  EXPECT_FALSE(hub->levelUpButton->gameObject().activeSelf());
  ASSERT_TRUE(hub->transition);
  EXPECT_FALSE(hub->transition->activeSelf());
  engine::Image* overlay = hub->transition->GetComponent<engine::Image>();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->color, engine::Color(0, 0, 0, 0));
  ASSERT_TRUE(hub->levelUpEffect);
  // The hub holds only the template; the copy that plays is looked up by name under the player at
  // the end.
  EXPECT_TRUE(hub->levelUpEffect->isTemplate());
  EXPECT_EQ(hub->rarityColors.size(), 4u);

  // Ten points must be worth exactly one level from the start.
  player->AddXP(10, false);
  support::StepFrames(engine, 120);
  EXPECT_EQ(player->level, 2);
  EXPECT_TRUE(hub->levelUpButton->gameObject().activeSelf());
  EXPECT_NE(player->transform().Find("Level Up Effect"), nullptr);
}

}  // namespace
