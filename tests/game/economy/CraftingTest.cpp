// The crafting station: its volume opens the screen, recipes found show at their places, and
// the craft button turns materials into one unit of the product or, refused, takes nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/Text.h"
#include "game/combat/ArmedWorld.h"
#include "game/core/Pause.h"
#include "game/economy/CraftingItemSlot.h"
#include "game/economy/CraftingManager.h"
#include "game/economy/CraftingRecipeSlot.h"
#include "game/economy/CraftingUI.h"
#include "game/economy/Recipe.h"
#include "game/items/ItemSpecial.h"

namespace armedtest {
namespace {

// The armed world with the shipped crafting screen and a station whose volume lies 2.6 to
// 4.4 m ahead of the player, its table four recipes long.
class CraftingTest : public ArmedWorld {
 protected:
  // The base goes first, as it supplies the engine, the player, the hub and the inventory used
  // here. The closing frame runs only after station, screen and inventory have been linked.
  void SetUp() override {
    ArmedWorld::SetUp();
    auto& assets = engine.System<AssetDatabase>();
    screen = engine.scene()
                 .Instantiate(assets.LoadTemplate("crafting_screen"))
                 .GetComponent<CraftingUI>();
    GameObject& bench = engine.scene().CreateObject("Station");
    bench.transform().SetPosition({0, 0, 3.5f});
    auto* volume = bench.AddComponent<BoxCollider>();
    volume->isTrigger = true;
    // Half the depth of 1.8 on either side of z 3.5 gives the range of 2.6 to 4.4.
    volume->size = {3, 2, 1.8f};
    volume->center = {0, 1, 0};
    station = bench.AddComponent<CraftingManager>();
    station->craftingUI = screen;
    // Four empty places; a recipe's index here is also the index of the slot that shows it, so
    // tests fill them by number.
    station->recipes.resize(4);
    inventory->craftingManager = station;
    scrap = &Asset("items/scrap_metal.json");
    cloth = &Asset("items/cloth.json");
    Frame();
  }
  void TearDown() override {
    // Entering the station pauses the game, and the pause is static state that would otherwise
    // carry over into the next test.
    Pause::Off();
    ArmedWorld::TearDown();
  }

  // The fixture owns the recipe through a unique_ptr, so the returned reference stays good as the
  // vector grows. materials and counts pair up by index and must be equally long. The recipe is
  // not yet on the station: the test assigns it to a place or calls EnableRecipe.
  Recipe& MakeRecipe(Item& product, int id, std::vector<Item*> materials, std::vector<int> counts) {
    auto recipe = std::make_unique<Recipe>();
    recipe->item = &product;
    recipe->recipeId = id;
    recipe->materials = std::move(materials);
    recipe->materialsCount = std::move(counts);
    recipes.push_back(std::move(recipe));
    return *recipes.back();
  }
  // Adds the units one at a time; the tests count on them gathering in one entry, since Units
  // reads a single entry.
  void Hold(Item& item, int units) {
    for (int i = 0; i < units; ++i) inventory->Add(item, 1);
  }
  // IndexOf gives a negative index for an item without an entry, which counts as zero units.
  // Ammunition and specials are counted in books of their own, so tests read those directly.
  int Units(Item& item) {
    const int index = inventory->IndexOf(item);
    return index < 0 ? 0 : inventory->itemsCount[index];
  }
  void StepTo(float z) {
    player->transform().SetPosition({0, 0.03f, z});
    // The position was set directly, so the physics has to be told before the frames run, or the
    // trigger volume would be tested against the old place.
    Physics::SyncTransforms();
    support::StepFrames(engine, 3);
  }
  void Enter() { StepTo(3.5f); }
  std::string Button() { return screen->craftButtonText->text; }

  CraftingUI* screen = nullptr;
  CraftingManager* station = nullptr;
  Item* scrap = nullptr;
  Item* cloth = nullptr;
  std::vector<std::unique_ptr<Recipe>> recipes;
};

TEST_F(CraftingTest, TheStationOpensOnSelectRecipeAndClosesWhenThePlayerLeaves) {
  Recipe& bandage = MakeRecipe(Asset("items/bandage.json"), 0, {cloth}, {2});
  station->recipes[0] = &bandage;
  station->currentRecipe = &bandage;  // selected at the last visit
  Enter();
  EXPECT_TRUE(screen->ui->isOpen());
  EXPECT_TRUE(Pause::paused);
  EXPECT_TRUE(hub->uiOpened);
  // Entering must drop the selection left from the last visit, or the screen would open on the
  // bandage instead of asking for a choice.
  EXPECT_EQ(station->currentRecipe, nullptr);
  EXPECT_EQ(Button(), "Select recipe");
  EXPECT_FALSE(screen->materialSlots.at(0)->gameObject().activeSelf());

  Pause::Off();  // the close button, say
  StepTo(0);
  EXPECT_FALSE(screen->ui->isOpen());
  EXPECT_FALSE(Pause::paused);
  EXPECT_FALSE(hub->uiOpened);
}

TEST_F(CraftingTest, ARecipeFoundWhileClosedShowsAtItsPlaceNextTime) {
  // The recipe has id 2 but is not put on the station, so the first visit must show no slot at
  // all.
  Recipe& shells = MakeRecipe(Asset("items/shotgun_shells.json"), 2, {scrap, cloth}, {2, 1});
  Enter();
  for (CraftingRecipeSlot* slot : screen->recipeSlots)
    EXPECT_FALSE(slot->gameObject().activeSelf()) << "nothing found yet";
  Pause::Off();
  StepTo(0);
  // Enabling puts the recipe at the place its id names: 2 here, with 0 and 1 still empty. The
  // slots are read again only after the next entry.
  shells.EnableRecipe();
  Enter();
  ASSERT_GE(screen->recipeSlots.size(), 4u);
  EXPECT_FALSE(screen->recipeSlots[1]->gameObject().activeSelf()) << "a gap stays a gap";
  EXPECT_TRUE(screen->recipeSlots[2]->gameObject().activeSelf());
  EXPECT_EQ(screen->recipeSlots[2]->recipe, &shells);
  EXPECT_EQ(screen->recipeSlots[2]->icon->color, screen->recipeSlots[2]->disabledColor)
      << "dim without the materials";
}

TEST_F(CraftingTest, SelectingShowsTheMaterialsAndWhetherTheyAreHeld) {
  Recipe& shells = MakeRecipe(Asset("items/shotgun_shells.json"), 0, {scrap, cloth}, {2, 1});
  station->recipes[0] = &shells;
  // The scrap is enough but there is no cloth, so a single missing material has to refuse the
  // whole recipe.
  Hold(*scrap, 2);
  Enter();
  screen->recipeSlots[0]->SelectRecipe();
  EXPECT_EQ(Button(), "Not enough resources");
  EXPECT_EQ(screen->materialSlots[0]->item, scrap);
  // The slots show what the recipe needs, not what is held: the cloth below reads 1 although the
  // player has none.
  EXPECT_EQ(screen->materialSlots[0]->count->text, "2");
  EXPECT_EQ(screen->materialSlots[1]->count->text, "1");
  EXPECT_FALSE(screen->materialSlots[2]->gameObject().activeSelf());
  EXPECT_EQ(screen->itemDescription->text, shells.item->description);
  // Craft is called directly, whatever the button says, so the refusal has to come from the
  // station itself.
  station->Craft();
  EXPECT_EQ(Units(*scrap), 2) << "nothing made, nothing taken";
  EXPECT_EQ(inventory->ammo.at(Weapon::WeaponType::SHOTGUN), 0);

  Hold(*cloth, 1);
  // Hold changes the inventory while the screen is already open, so the test refreshes both parts
  // by hand before reading the button.
  screen->UpdateRecipesUI();
  screen->UpdateMaterialsUI();
  EXPECT_EQ(Button(), "Craft");
}

// Materials held against the recipe's two scrap and one cloth: an entry holding exactly what
// is needed goes, one holding more keeps the rest.
struct Stock {
  // Becomes the last part of the test's name, where GoogleTest does not accept spaces.
  const char* what;
  int scrap, cloth;
  int scrapAfter, clothAfter;
};

class CraftedMaterialsTest : public CraftingTest, public ::testing::WithParamInterface<Stock> {};

TEST_P(CraftedMaterialsTest, TheRecipesUnitsLeaveTheirEntries) {
  const Stock& s = GetParam();
  Item& bandage = Asset("items/bandage.json");
  station->recipes[0] = &MakeRecipe(bandage, 0, {scrap, cloth}, {2, 1});
  // In the row "More", 5 scrap less 2 leaves 3, and 3 cloth less 1 leaves 2.
  Hold(*scrap, s.scrap);
  Hold(*cloth, s.cloth);
  Enter();
  station->SelectRecipe(station->recipes[0]);
  station->Craft();
  EXPECT_EQ(Units(*scrap), s.scrapAfter);
  EXPECT_EQ(Units(*cloth), s.clothAfter);
  EXPECT_EQ(Units(bandage), 1);
  // Units returns 0 both for a missing entry and for one left behind with a count of zero, so the
  // removal needs a check of its own.
  if (s.scrapAfter == 0) {
    EXPECT_EQ(inventory->IndexOf(*scrap), -1) << "the entry itself is gone";
  }
}

// In the last row the scrap entry disappears while the cloth stays. The cloth must still lose
// exactly one unit, 4 to 3, even though removing an entry ahead of it shifts its index.
INSTANTIATE_TEST_SUITE_P(Held, CraftedMaterialsTest,
                         ::testing::Values(Stock{"Exactly", 2, 1, 0, 0}, Stock{"More", 5, 3, 3, 2},
                                           Stock{"ExactScrapMoreCloth", 2, 4, 0, 3}),
                         [](const auto& row) { return std::string(row.param.what); });

TEST_F(CraftingTest, ProductsJoinTheirBooks) {
  auto& grenade = Asset<ItemSpecial>("items/grenade.json");
  Item& bandage = Asset("items/bandage.json");
  station->recipes[0] = &MakeRecipe(grenade, 0, {scrap}, {1});
  station->recipes[1] = &MakeRecipe(bandage, 1, {cloth}, {1});
  // The grenades go into specialsCount under their specialId, the bandages into the item list, so
  // the two crafts cover both ways a product can be added to what is already held.
  inventory->Add(grenade, 2);
  Hold(bandage, 3);
  Hold(*scrap, 1);
  Hold(*cloth, 1);
  Enter();
  station->SelectRecipe(station->recipes[0]);
  station->Craft();
  EXPECT_EQ(inventory->specialsCount.at(grenade.specialId), 3) << "a special gains one";
  station->SelectRecipe(station->recipes[1]);
  station->Craft();
  EXPECT_EQ(Units(bandage), 4) << "a held countable item gains a unit";
  // Slot 0 belongs to the bandages, the first item added to the list; the grenades added before
  // them are counted apart.
  EXPECT_EQ(screen->inventorySlots[0]->count->text, "4") << "the screen shows it at once";
}

TEST_F(CraftingTest, AFullListRefusesTheProductAndTakesNothing) {
  Item& medkit = Asset("items/medkit.json");
  station->recipes[0] = &MakeRecipe(medkit, 0, {scrap, cloth}, {1, 1});
  // Two of each are held and one of each is needed, so neither entry would empty and no place
  // would come free for the medkit.
  Hold(*scrap, 2);
  Hold(*cloth, 2);
  // Filling comes after the materials are added, so that they have entries of their own in the
  // full list.
  FillList();
  // These are copies, so the comparison at the end covers every entry and its count, not just the
  // two materials.
  const std::vector<Item*> items = inventory->items;
  const std::vector<int> counts = inventory->itemsCount;
  Enter();
  station->SelectRecipe(station->recipes[0]);
  // The button speaks only of the materials; the lack of room comes to light when Craft is called.
  EXPECT_EQ(Button(), "Craft");
  station->Craft();
  ASSERT_NE(Toast(), nullptr);
  EXPECT_EQ(*Toast(), "Inventory full");
  EXPECT_EQ(inventory->items, items);
  EXPECT_EQ(inventory->itemsCount, counts);
}

TEST_F(CraftingTest, EmptyingAMaterialEntryMakesRoomForTheProduct) {
  Item& medkit = Asset("items/medkit.json");
  station->recipes[0] = &MakeRecipe(medkit, 0, {scrap}, {2});
  // Exactly the two units needed: the entry empties, and its place goes to the medkit. The list
  // stays at 20, one entry out and one in.
  Hold(*scrap, 2);
  FillList();
  Enter();
  station->SelectRecipe(station->recipes[0]);
  station->Craft();
  EXPECT_EQ(inventory->IndexOf(*scrap), -1);
  EXPECT_EQ(Units(medkit), 1);
  EXPECT_EQ(inventory->items.size(), 20u);
}

}  // namespace
}  // namespace armedtest
