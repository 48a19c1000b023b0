// The shipped world's pickups: a zombie's loot flies out, lands, and is taken by the real
// player with its card; the world's spawners, story items and recipes are wired up.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/ui/Text.h"
#include "game/core/Disposable.h"
#include "game/core/GameManager.h"
#include "game/economy/CraftingManager.h"
#include "game/economy/Recipe.h"
#include "game/enemies/Zombie.h"
#include "game/items/InvPreviewItem.h"
#include "game/items/InvPreviewManager.h"
#include "game/items/Inventory.h"
#include "game/items/Item.h"
#include "game/items/ItemPickup.h"
#include "game/items/ItemSpawner.h"
#include "game/items/RecipePickup.h"
#include "game/player/Player.h"
#include "support/Stepping.h"

namespace {

using namespace engine;

// Runs on the shipped scene, so its checks depend on the content of that file as well as on the
// code. The half second gives the scene time to start and settle before a test looks at it.
class WorldPickupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.assetsDirectory = LR_SOURCE_DIR "/assets";
    LoadScene(engine, "scenes/world.json");
    player = GameManager::instance->player.Get();
    support::StepSeconds(engine, 0.5);
  }
  Engine engine;
  Player* player = nullptr;
};

TEST_F(WorldPickupsTest, AZombiesLootLandsAndIsTakenWithItsCard) {
  GameObject& source = engine.System<AssetDatabase>().LoadTemplate("zombie_common");
  GameObject& body = engine.scene().Instantiate(source, Vec3(-30, 0, -40), Identity());
  // The zombie gets a frame to start before its loot fields are overwritten and it is struck down.
  support::StepFrames(engine, 1);
  Zombie& zombie = *body.GetComponent<Zombie>();
  zombie.lootCount = 1;
  // One chance for each entry of the loot list. With a loot count of 1 and chances of 1, 0 and 0,
  // a single pickup of the first kind flies out.
  zombie.lootPossibility = {1, 0, 0};  // the cash only
  zombie.GetDamage(100);
  // Long enough for the loot to be thrown out and come to rest.
  support::StepSeconds(engine, 2);

  ItemPickup* loot = nullptr;
  // The world has pickups of its own, so the loot is told apart by its flag.
  for (ItemPickup* p : engine.scene().FindObjectsOfType<ItemPickup>())
    if (p->isLoot) loot = p;
  ASSERT_TRUE(loot);
  const Vec3 landed = loot->transform().position();
  EXPECT_NEAR(landed.y, 0.05f, 0.1f) << "on the ground";
  // The height is set to 0 on both sides, so this measures only how far over the ground the loot
  // flew from the body.
  EXPECT_LT(Distance(Vec3(landed.x, 0, landed.z), Vec3(-30, 0, -40)), 2.0f);

  const int money = player->money;
  // The player is set down at his own standing height of 0.03, not at that of the loot.
  player->transform().SetPosition(Vec3(landed.x, 0.03f, landed.z));
  support::StepSeconds(engine, 0.2);
  // No loot left in the scene means that it was taken; the money and the newest card, at the back
  // of the list, then show what it gave.
  for (ItemPickup* p : engine.scene().FindObjectsOfType<ItemPickup>()) EXPECT_FALSE(p->isLoot);
  EXPECT_GT(player->money, money);
  InvPreviewManager& cards = *Inventory::instance->preview;
  ASSERT_FALSE(cards.items.empty());
  EXPECT_EQ(cards.items.back()->title->text, "Money earned:");
}

// A story item carries a Disposable, and there must be exactly two such items. For recipes there
// are as many pickups as slots in the station's table, with ids below the table's size, because a
// recipe with a higher id would be left out when found.
TEST_F(WorldPickupsTest, StoryItemsStayGoneAndEveryRecipeHasItsSlot) {
  int story = 0;
  for (ItemPickup* p : engine.scene().FindObjectsOfType<ItemPickup>())
    if (p->item->itemType() == Item::ItemType::STORY) {
      ++story;
      EXPECT_TRUE(p->GetComponent<Disposable>()) << p->name();
    }
  EXPECT_EQ(story, 2);

  CraftingManager& station = *Inventory::instance->craftingManager;
  std::vector<RecipePickup*> recipes = engine.scene().FindObjectsOfType<RecipePickup>();
  EXPECT_EQ(recipes.size(), station.recipes.size());
  for (RecipePickup* p : recipes) {
    ASSERT_TRUE(p->recipe) << p->name();
    EXPECT_LT(p->recipe->recipeId, static_cast<int>(station.recipes.size())) << p->name();
  }

  std::vector<ItemSpawner*> spawners = engine.scene().FindObjectsOfType<ItemSpawner>();
  EXPECT_EQ(spawners.size(), 2u);
  // A spawner creates pickups from its list, so an entry without an ItemPickup would put something
  // in the world that can't be taken.
  for (ItemSpawner* spawner : spawners)
    for (auto& prefab : spawner->prefabs) EXPECT_TRUE(prefab->GetComponent<ItemPickup>());
}

}  // namespace
