// Item pickups: loot that cannot be taken while it flies, money that goes to the purse, the
// full inventory's retry, the story hold with its bar, and one story item filling at a time.

#include <vector>

#include "PickupWorld.h"
#include "engine/ui/Text.h"
#include "game/items/ItemAmmo.h"
#include "game/items/ItemSpecial.h"

namespace pickuptest {
namespace {

using ItemPickupTest = PickupWorld;

TEST_F(ItemPickupTest, LootCannotBeTakenDuringItsFirst1_15Seconds) {
  auto& medkit = Asset("items/medkit.json");
  Ref<GameObject> loot = &Place("drop_medkit", {0, 0.2f, 0});
  Ref<GameObject> marker = loot->GetComponent<ItemPickup>()->billboard.Get();
  Frame();  // its first frame: the delay starts
  const double dropped = Now();
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->transform().parent(), nullptr);  // detached, so it does not tumble

  Seconds(1.0);
  EXPECT_TRUE(loot);
  EXPECT_EQ(Held(medkit), 0);
  // The marker keeps its place above the loot, wherever the loot rolled.
  EXPECT_NEAR(marker->transform().position().y - loot->transform().position().y, 2.1f, 1e-4f);

  Until([&] { return !loot; }, 1);
  // The trigger, back on, hears the player enter and then stay: a step or two more.
  EXPECT_GE(Now() - dropped, 1.15);
  EXPECT_LE(Now() - dropped, 1.15 + 0.07);
  EXPECT_EQ(Held(medkit), 1);
  EXPECT_EQ(picked, (std::vector<Item*>{&medkit}));
  EXPECT_FALSE(marker);  // gone with its loot
}

TEST_F(ItemPickupTest, MoneyGoesToThePurseEvenWithAFullInventory) {
  FillInventory();
  const std::vector<Item*> before = inventory->items;
  const uint64_t buzzes = Buzzes();
  Ref<GameObject> cash = &Place("pickup_cash", {0, 0, 0});
  Until([&] { return !cash; }, 0.5);
  EXPECT_EQ(player->money, 15);
  EXPECT_EQ(inventory->items, before);
  EXPECT_TRUE(picked.empty());  // money is no item picked up
  EXPECT_EQ(Buzzes(), buzzes + 1);
  ASSERT_EQ(cards->items.size(), 1u);
  EXPECT_EQ(cards->items[0]->title->text, "Money earned:");
  EXPECT_EQ(cards->items[0]->name->text, "15$");
}

TEST_F(ItemPickupTest, AFullInventoryLeavesThePickupAndSaysSoEveryStep) {
  FillInventory();
  auto& cloth = Asset("items/cloth.json");
  Ref<GameObject> pickup = &Place("pickup_cloth", {0, 0, 0});
  Seconds(0.2);  // a few physics steps of standing on it
  const uint64_t buzzes = Buzzes();
  const size_t toasts = Toasts::Main().shown().size();
  Seconds(0.2);
  EXPECT_TRUE(pickup);
  EXPECT_EQ(Held(cloth), 0);
  EXPECT_NEAR(static_cast<double>(Buzzes() - buzzes), 10, 1);  // one per 0.02 s step
  EXPECT_EQ(Toasts::Main().shown().size() - toasts, Buzzes() - buzzes);
  EXPECT_EQ(Toasts::Main().shown().back(), "Inventory full");
  EXPECT_TRUE(cards->items.empty());

  inventory->Remove(*inventory->items.back());  // room for one
  Until([&] { return !pickup; }, 0.1);
  EXPECT_EQ(Held(cloth), 1);
  EXPECT_EQ(picked, (std::vector<Item*>{&cloth}));
  ASSERT_EQ(cards->items.size(), 1u);
  EXPECT_EQ(cards->items[0]->name->text, "Cloth");
}

TEST_F(ItemPickupTest, AStoryItemIsHeldFor0_8SecondsAndSteppingOutStartsAgain) {
  auto& photo = Asset("items/old_photograph.json");
  PlayerAt({0, 0.03f, 5});
  GameObject& root = Place("pickup_old_photograph", {0, 0, 0});
  Ref<GameObject> pickup = &root;
  auto& story = *root.GetComponent<ItemPickup>();
  Transform& marker = story.billboard->transform();
  Transform& bar = story.pickIndicator->transform();
  Frame();
  EXPECT_EQ(marker.localScale(), Vec3(0.0f));  // hidden until the player comes

  PlayerAt({0, 0.03f, 0});
  Until([&] { return marker.localScale().x > 0; }, 0.1);
  EXPECT_LE(story.picking, 0.025f);  // the contact that shows the marker fills nothing
  Seconds(0.72);                     // 0.9 of the bar
  EXPECT_NEAR(story.picking, 0.9f, 0.04f);
  EXPECT_NEAR(bar.localScale().x, story.picking * 0.35f, 1e-5f);
  EXPECT_EQ(inventory->currentlyPicking.Get(), &root);

  PlayerAt({0, 0.03f, 5});
  Seconds(0.1);
  EXPECT_FLOAT_EQ(story.picking, 0);
  EXPECT_EQ(bar.localScale(), Vec3(0, 0.35f, 1));
  EXPECT_FALSE(inventory->currentlyPicking);
  Seconds(0.6);
  EXPECT_EQ(marker.localScale(), Vec3(0.0f));
  EXPECT_EQ(Held(photo), 0);

  PlayerAt({0, 0.03f, 0});
  Until([&] { return story.picking > 0; }, 0.2);
  const double filling = Now();
  Until([&] { return !pickup; }, 1.5);
  EXPECT_NEAR(Now() - filling, 0.8, 0.04);
  EXPECT_EQ(Held(photo), 1);
  EXPECT_FALSE(inventory->currentlyPicking);
}

TEST_F(ItemPickupTest, WhileAStoryItemFillsNothingElseIsTaken) {
  auto& cloth = Asset("items/cloth.json");
  Ref<GameObject> story = &Place("pickup_radio_part", {0, 0, 0});
  Until([&] { return story->GetComponent<ItemPickup>()->picking > 0; }, 0.5);
  Ref<GameObject> other = &Place("pickup_cloth", {0.2f, 0, 0});
  Seconds(0.4);
  EXPECT_TRUE(other);
  EXPECT_EQ(Held(cloth), 0);

  Until([&] { return !story; }, 1);
  Until([&] { return !other; }, 0.1);  // the next step takes it
  EXPECT_EQ(picked, (std::vector<Item*>{&Asset("items/radio_part.json"), &cloth}));
}

TEST_F(ItemPickupTest, AmmunitionAndSpecialsHandTheirCountToTheInventory) {
  struct Case {
    const char* pickup;
    int rounds;
  };
  for (const Case& c : {Case{"pickup_rifle_rounds", 30}, Case{"drop_rockets", 2}}) {
    Ref<GameObject> pickup = &Place(c.pickup, {0, 0, 0});
    Until([&] { return !pickup; }, 2);
    EXPECT_EQ(picked.size(), 1u) << c.pickup;
    auto& rounds = static_cast<ItemAmmo&>(*picked.back());
    EXPECT_EQ(inventory->ammo.at(rounds.weaponType), c.rounds) << c.pickup;
    picked.clear();
  }
  Ref<GameObject> grenade = &Place("pickup_grenade", {0, 0, 0});
  Until([&] { return !grenade; }, 0.5);
  EXPECT_EQ(inventory->specialsCount.at(Asset<ItemSpecial>("items/grenade.json").specialId), 1);
}

TEST(ShippedPickups, EveryItemThrowsOutALootPickupOfItself) {
  Engine engine;
  engine.assetsDirectory = std::string(LR_SOURCE_DIR) + "/assets";
  for (Asset* asset : engine.System<AssetDatabase>().LoadFolder("items", typeid(Item))) {
    auto& item = static_cast<Item&>(*asset);
    ASSERT_TRUE(item.prefOutHand) << item.name;
    auto* pickup = item.prefOutHand->GetComponent<ItemPickup>();
    ASSERT_TRUE(pickup) << item.name;
    EXPECT_EQ(pickup->item, &item) << item.name;
    EXPECT_TRUE(pickup->isLoot) << item.name;
    EXPECT_TRUE(pickup->col) << item.name;
    EXPECT_EQ(pickup->pickIndicator != nullptr, item.itemType() == Item::ItemType::STORY)
        << item.name;
  }
}

}  // namespace
}  // namespace pickuptest
