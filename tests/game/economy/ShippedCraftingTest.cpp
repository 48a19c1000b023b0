// The crafting station of the shipped world: it opens on "Select recipe", and every recipe
// lying in the world has its own place in the station's table and is made from list items.

#include <gtest/gtest.h>

#include <set>

#include "../player/ShippedWorld.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/Text.h"
#include "game/core/Pause.h"
#include "game/economy/CraftingManager.h"
#include "game/economy/CraftingUI.h"
#include "game/economy/Recipe.h"
#include "game/items/Inventory.h"
#include "game/items/Item.h"
#include "game/items/RecipePickup.h"

namespace {

class ShippedCraftingTest : public ShippedWorld {
 protected:
  void TearDown() override { Pause::Off(); }
  CraftingManager& Station() { return *Inventory::instance->craftingManager; }
};

TEST_F(ShippedCraftingTest, WalkingUpToTheBenchOpensTheScreenOnSelectRecipe) {
  CraftingUI* screen = Station().craftingUI.Get();
  ASSERT_NE(screen, nullptr);
  GameManager::instance->player->transform().SetPosition(
      Station().transform().TransformPoint({0, 0.03f, -1}));
  engine::Physics::SyncTransforms();
  Seconds(0.1);
  EXPECT_TRUE(screen->ui->isOpen());
  EXPECT_TRUE(Pause::paused);
  EXPECT_EQ(screen->craftButtonText->text, "Select recipe");
}

TEST_F(ShippedCraftingTest, EveryRecipeInTheWorldHasItsOwnPlaceAndListItemsForMaterials) {
  const int table = static_cast<int>(Station().recipes.size());
  std::set<int> ids;
  for (RecipePickup* pickup : engine.scene().FindObjectsOfType<RecipePickup>()) {
    const Recipe& recipe = *pickup->recipe;
    EXPECT_LT(recipe.recipeId, table) << recipe.assetPath;
    EXPECT_TRUE(ids.insert(recipe.recipeId).second) << recipe.assetPath << " shares its place";
    for (const Item* material : recipe.materials) {
      // Ammunition and specials have no list entry: a recipe needing them could never be made.
      EXPECT_NE(material->itemType(), Item::ItemType::AMMO) << recipe.assetPath;
      EXPECT_NE(material->itemType(), Item::ItemType::SPECIAL) << recipe.assetPath;
      EXPECT_TRUE(material->isCountable()) << recipe.assetPath;
    }
  }
  EXPECT_GE(ids.size(), 7u) << "healing items, ammunition, a grenade and a weapon";
}

}  // namespace
