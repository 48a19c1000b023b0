// Item spawners: the distance band they work in, one pickup per spot, an occupied spot tried
// again the next frame, and the surplus shrinking away when night lowers the limit.

#include "PickupWorld.h"
#include "game/items/ItemSpawner.h"

namespace pickuptest {
namespace {

class ItemSpawnerTest : public PickupWorld {
 protected:
  // A spawner at the origin with spots 1 m apart along x; the player starts 10 m away.
  ItemSpawner& MakeSpawner(int spots, int day, int night, float period) {
    GameObject& o = engine.scene().CreateObject("Spawner");
    auto& spawner = *o.AddComponent<ItemSpawner>();
    for (int i = 0; i < spots; ++i) {
      GameObject& spot = engine.scene().CreateObject("Spot");
      spot.transform().SetParent(&o.transform());
      spot.transform().SetLocalPosition(Vec3(float(i), 0, 0));
      spawner.locations.emplace_back(&spot.transform());
    }
    spawner.prefabs = {&engine.System<AssetDatabase>().LoadTemplate("pickup_scrap_metal")};
    spawner.maxDayCount = day;
    spawner.maxNightCount = night;
    spawner.spawnPeriod = period;
    PlayerAt({0, 0.03f, 10});
    return spawner;
  }
};

TEST_F(ItemSpawnerTest, SpawnsOnlyWithThePlayerFrom3_75To30MetresAway) {
  struct Case {
    float distance;
    bool spawns;
  };
  const Case cases[] = {{3.74f, false}, {3.75f, true}, {30, true}, {30.01f, false}};
  for (const Case& c : cases) {
    ItemSpawner& spawner = MakeSpawner(1, 1, 1, 5);
    // Above the spawner, clear of the pickup's own trigger.
    PlayerAt({0, c.distance, 0});
    spawner.transform().SetPosition({0, 0, 0});
    Frame();
    EXPECT_EQ(spawner.GetChildCount(), c.spawns ? 1 : 0) << c.distance;
    Destroy(spawner.gameObject());
    Frame();
  }
}

TEST_F(ItemSpawnerTest, MakesOnePickupPerSpotAtMostOnePerPeriod) {
  ItemSpawner& spawner = MakeSpawner(3, 3, 3, 2);
  Frame();
  ASSERT_EQ(spawner.GetChildCount(), 1);
  Transform* pickup = nullptr;
  for (auto& spot : spawner.locations)
    if (spot->childCount() > 0) pickup = spot->GetChild(0);
  EXPECT_EQ(pickup->position(), pickup->parent()->position());
  EXPECT_FLOAT_EQ(pickup->eulerAngles().x, 270);  // the template's own tilt is kept
  Seconds(1.9);
  EXPECT_EQ(spawner.GetChildCount(), 1);
  Seconds(0.2);
  EXPECT_EQ(spawner.GetChildCount(), 2);
  Seconds(10);
  EXPECT_EQ(spawner.GetChildCount(), 3);
  for (auto& spot : spawner.locations) EXPECT_EQ(spot->childCount(), 1);
}

TEST_F(ItemSpawnerTest, AnOccupiedSpotIsDrawnAgainTheNextFrameWithoutWaiting) {
  ItemSpawner& spawner = MakeSpawner(2, 2, 2, 100);
  GameObject& lying = engine.scene().CreateObject("Already Here");
  lying.transform().SetParent(spawner.locations[0].Get());
  int misses = 0;
  Until(
      [&] {
        if (spawner.locations[1]->childCount() > 0) return true;
        if (spawner.toSpawn < 0) ++misses;
        return false;
      },
      2);
  EXPECT_EQ(spawner.locations[0]->childCount(), 1);
  EXPECT_FLOAT_EQ(spawner.toSpawn, 100);
  // With two spots, half the draws find the occupied one; 20 misses in a row is one in 10^6.
  EXPECT_LT(misses, 20);
}

TEST_F(ItemSpawnerTest, NightfallBelowTheDayLimitShrinksTheSurplusAway) {
  ItemSpawner& spawner = MakeSpawner(4, 3, 1, 0);
  Seconds(0.5);
  ASSERT_EQ(spawner.GetChildCount(), 3);
  std::vector<Ref<GameObject>> lying;
  for (auto& spot : spawner.locations)
    if (spot->childCount() > 0) lying.emplace_back(&spot->GetChild(0)->gameObject());

  hub->isNight = true;
  Frame();
  EXPECT_EQ(spawner.GetChildCount(), 1);
  Seconds(0.3);
  int shrinking = 0;
  for (auto& pickup : lying)
    if (pickup && !pickup->transform().parent()) {
      ++shrinking;
      EXPECT_LT(pickup->transform().localScale().x, 1.0f);
    }
  EXPECT_EQ(shrinking, 2);
  Seconds(0.3);
  int left = 0;
  for (auto& pickup : lying) left += pickup ? 1 : 0;
  EXPECT_EQ(left, 1);
  Seconds(2);
  EXPECT_EQ(spawner.GetChildCount(), 1);  // the night limit holds
}

}  // namespace
}  // namespace pickuptest
