// Recipe pickups: a found recipe enters the station's table at its id and shows its card, full
// inventory or not; one the table has no room for is named and left out.

#include "PickupWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/Recipe.h"
#include "game/items/RecipePickup.h"

namespace pickuptest {
namespace {

using RecipePickupTest = PickupWorld;

TEST_F(RecipePickupTest, IsTakenEvenWithAFullInventoryAndShowsTheEpicCard) {
  FillInventory();
  const uint64_t buzzes = Buzzes();
  auto& recipe = Asset<Recipe>("recipes/medkit.json");  // a rare product
  GameObject& root = Place("pickup_recipe", {0, 0, 0});
  root.GetComponent<RecipePickup>()->recipe = &recipe;
  Ref<GameObject> pickup = &root;
  Until([&] { return !pickup; }, 0.5);
  ASSERT_EQ(station->recipes.size(), 5u);
  EXPECT_EQ(station->recipes[1], &recipe);
  EXPECT_EQ(station->recipes[0], nullptr);
  EXPECT_EQ(Buzzes(), buzzes);  // no save and no buzz
  ASSERT_EQ(cards->items.size(), 1u);
  InvPreviewItem& card = *cards->items[0];
  EXPECT_EQ(card.title->text, "Recipe learned:");
  EXPECT_EQ(card.name->text, "Medkit");
  EXPECT_EQ(card.icon->sprite, "item_medkit");
  EXPECT_EQ(card.background->color, Color(0.7f, 0.3f, 0.95f, 150 / 255.0f));
}

TEST_F(RecipePickupTest, ARecipeOutsideTheTableIsLeftOutWithoutACard) {
  auto& recipe = Asset<Recipe>("recipes/rockets.json");
  const int id = recipe.recipeId;
  recipe.recipeId = 7;
  recipe.EnableRecipe();
  recipe.recipeId = id;
  for (Recipe* slot : station->recipes) EXPECT_EQ(slot, nullptr);
  EXPECT_TRUE(cards->items.empty());
}

TEST(ShippedRecipes, EachHasItsOwnSlotAndIsMadeFromListMaterials) {
  Engine engine;
  engine.assetsDirectory = std::string(LR_SOURCE_DIR) + "/assets";
  std::vector<bool> taken(7, false);
  for (Asset* asset : engine.System<AssetDatabase>().LoadFolder("recipes", typeid(Recipe))) {
    auto& recipe = static_cast<Recipe&>(*asset);
    ASSERT_GE(recipe.recipeId, 0) << recipe.assetPath;
    ASSERT_LT(recipe.recipeId, 7) << recipe.assetPath;  // the world's station has seven
    EXPECT_FALSE(taken[recipe.recipeId]) << recipe.assetPath;
    taken[recipe.recipeId] = true;
    for (Item* material : recipe.materials) {
      const Item::ItemType kind = material->itemType();
      EXPECT_TRUE(kind != Item::ItemType::AMMO && kind != Item::ItemType::SPECIAL)
          << recipe.assetPath << ": " << material->name << " has no list entry";
    }
  }
}

}  // namespace
}  // namespace pickuptest
