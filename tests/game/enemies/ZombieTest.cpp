// A zombie's health, its damage numbers and its defeat: the kill event, the loot thrown into
// the air and the experience paid when its body goes.

#include <vector>

#include "ZombieWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/combat/DamageIndicator.h"
#include "game/player/PlayerController.h"

namespace zombietest {
namespace {

// Strikes zombies placed in the shared yard and reads back what follows: health, number objects,
// events, loot and experience. Each blow goes through GetDamage on the Zombie behind a placed
// DefaultZombie. What the blow does at once is checked before any frame is stepped, and what takes
// time, such as the loot's flight or the pay, after stepping the engine. The helpers look results
// up in the scene, since numbers and loot are objects of their own. The template test at the end
// uses no yard, only an engine into which it loads each kind.
class ZombieTest : public ZombieWorld {
 protected:
  std::vector<DamageIndicator*> Numbers() {
    return engine.scene().FindObjectsOfType<DamageIndicator>();
  }
  int Count(const std::string& objectName) {
    int n = 0;
    for (GameObject* root : engine.scene().roots())
      if (root->name == objectName && !root->isDestroyed()) ++n;
    return n;
  }
};

TEST_F(ZombieTest, DamageShowsANumberAndShortensTheBar) {
  DefaultZombie& z = Place({-8, 0, 8});
  PlayerAt({-8, 0, 4});  // near enough for the bar to show
  Frame();
  Zombie& base = Base(z);
  ASSERT_FLOAT_EQ(base.maxHeath, 5);
  ASSERT_FLOAT_EQ(base.healthBarMaxSize, 0.8f);
  EXPECT_TRUE(base.healthBar->gameObject().activeSelf());

  base.GetDamage(2);
  EXPECT_FLOAT_EQ(base.GetHealth(), 3);
  // The width is the share of health left times the full size: 3 / 5 * 0.8 = 0.48.
  EXPECT_FLOAT_EQ(base.healthBar->localScale().x, 0.48f);
  EXPECT_FLOAT_EQ(base.healthBar->localScale().y, 0.08f);
  std::vector<DamageIndicator*> numbers = Numbers();
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(numbers[0]->text->text, "2");
  EXPECT_EQ(Position(*numbers[0]), Position(z) + Vec3(0, 1.1f, 0));

  // A whole amount reads without decimals and a fraction with them. The first number is still in
  // the scene, so the new one is the second found.
  base.GetDamage(0.5f);
  ASSERT_EQ(Numbers().size(), 2u);
  EXPECT_EQ(Numbers()[1]->text->text, "0.5");
}

TEST_F(ZombieTest, TwoHitsInTheKillingFrameRaiseTheKillEventOnce) {
  DefaultZombie& z = Place({-8, 0, 8}, "zombie_runner");
  Frame();
  std::vector<GlobalEnemyManager::EnemyType> kills;
  GlobalEventManager::OnEnemyKilled.AddListener(
      [&](GlobalEnemyManager::EnemyType t) { kills.push_back(t); });
  int defeats = 0;
  Base(z).defeatEvent.AddListener([&] { ++defeats; });

  // The runner starts with 4 health, so the first blow leaves 4 - 10 = -6; health is not cut off
  // at zero. No frame passes before the second blow, so the zombie must count as dead from within
  // the first call, not from its next update.
  Base(z).GetDamage(10);
  Base(z).GetDamage(10);
  EXPECT_EQ(kills, (std::vector{GlobalEnemyManager::EnemyType::ZOMBIE_RUNNER}));
  EXPECT_EQ(defeats, 1);
  EXPECT_FLOAT_EQ(Base(z).health, -6);  // only the first blow counted
  EXPECT_EQ(Numbers().size(), 1u);
  EXPECT_FALSE(Base(z).healthBar->gameObject().activeSelf());
  EXPECT_FALSE(Base(z).col->enabled());
  EXPECT_FALSE(Base(z).rb->useGravity);

  Seconds(0.5);
  EXPECT_FALSE(z.nav);  // the agent goes with the defeat
  EXPECT_EQ(kills.size(), 1u);
  // Counted afresh, because half a second has passed since the first number appeared.
  const size_t shown = Numbers().size();
  Base(z).GetDamage(1);  // a dying zombie takes nothing more
  EXPECT_EQ(Numbers().size(), shown);
  EXPECT_FLOAT_EQ(Base(z).health, -6);
}

TEST_F(ZombieTest, ADefeatedTargetLetsThePlayerLookForTheNextOneAtOnce) {
  GameObject& body = engine.scene().CreateObject("Controller");
  auto* controller = body.AddComponent<PlayerController>();
  controller->SetEnabled(false);  // only its target is used here
  player->controller = controller;
  DefaultZombie& target = Place({-8, 0, 8});
  DefaultZombie& other = Place({8, 0, 8});
  Frame();

  // The player's target is the transform of the hit collider, a child of the zombie, so a defeat
  // must be matched against that and not against the zombie's root.
  controller->target = Base(other).col->transform();
  controller->toTargetChange = 0.5f;
  Base(target).GetDamage(100);
  EXPECT_FLOAT_EQ(controller->toTargetChange, 0.5f);  // another zombie's: left alone

  controller->target = Base(other).col->transform();
  Base(other).GetDamage(100);
  EXPECT_FLOAT_EQ(controller->toTargetChange, 0);
}

TEST_F(ZombieTest, PaysItsExperience3_6SecondsAfterItsDeathAndIsGone) {
  DefaultZombie& z = Place({-8, 0, 8}, "zombie_tank");
  // The reference turns false when the object is destroyed, which the wait below relies on. After
  // that wait z refers to nothing and must not be used.
  Ref<GameObject> body = &z.gameObject();
  Frame();
  Base(z).lootCount = 0;
  const int worth = Base(z).xpForKill;
  ASSERT_GT(worth, 0);
  Base(z).GetDamage(100);
  const double death = Now();
  Until([&] { return !body; }, 5);
  EXPECT_FALSE(body);
  // Allows 3.583 to 3.65 s: the delay plus one frame, give or take two frames.
  EXPECT_NEAR(Now() - death, 3.6 + 1 / 60.0, 2 / 60.0);
  EXPECT_EQ(player->xp, worth);
  // Another second shows that the pay is not repeated.
  Seconds(1);
  EXPECT_EQ(player->xp, worth);
}

TEST_F(ZombieTest, ABodyRemovedBeforeItsTimePaysNothing) {
  DefaultZombie& z = Place({-8, 0, 8});
  Ref<GameObject> body = &z.gameObject();
  Frame();
  Base(z).GetDamage(100);
  Seconds(1);
  ASSERT_TRUE(body);
  Destroy(*body);
  // With the second before the removal this makes 5 s, well past the 3.6 s at which the experience
  // would have been paid.
  Seconds(4);
  EXPECT_EQ(player->xp, 0);
  EXPECT_EQ(player->level, 1);
}

// One row of the loot test: how many draws the zombie makes, the chance of its only entry, and how
// many objects must appear.
struct LootCase {
  int count;
  float threshold;
  int dropped;
};

TEST_F(ZombieTest, ThrowsItsLootIntoTheAir) {
  GameObject& box = engine.System<AssetDatabase>().LoadTemplate("drop_cash");
  // A chance of 1 reaches each draw, so the drops equal the count; a chance of 0 reaches none, so
  // three draws drop nothing.
  const LootCase cases[] = {{0, 1, 0}, {1, 1, 1}, {3, 1, 3}, {3, 0, 0}};
  for (const LootCase& c : cases) {
    DefaultZombie& z = Place({-8, 0, 8});
    Frame();
    Base(z).lootPrefabs = {&box};
    Base(z).lootPossibility = {c.threshold};
    Base(z).lootCount = c.count;
    Base(z).GetDamage(100);
    Seconds(0.1);
    EXPECT_EQ(Count(box.name), c.dropped) << c.count << " " << c.threshold;
    float highest = 0;
    for (int i = 0; i < 30; ++i) {
      Frame();
      for (GameObject* root : engine.scene().roots())
        if (root->name == box.name) highest = std::max(highest, root->transform().position().y);
    }
    if (c.dropped > 0) {
      EXPECT_GT(highest, 1.0f);  // launched well above where it appeared
    }
    // Longer than the 3.6 s a body stays, so the yard is free of it before the next row places a
    // zombie on the same spot.
    Seconds(4);
    // Walks a copy of the root list, so that destroying objects cannot disturb the loop. Drops
    // left over would be counted in the next row.
    for (GameObject* root : std::vector<GameObject*>(engine.scene().roots()))
      if (root->name == box.name) Destroy(*root);
    Frame();
  }
}

TEST_F(ZombieTest, TheLootDrawPicksAmongTheEntriesThatReachTheDraw) {
  DefaultZombie& z = Place({-8, 0, 8});
  GameObject& money = engine.System<AssetDatabase>().LoadTemplate("drop_cash");
  GameObject& medkit = engine.System<AssetDatabase>().LoadTemplate("drop_medkit");
  Base(z).lootPrefabs = {&money, &medkit};
  Base(z).lootPossibility = {1, 0.2f};
  int moneyCount = 0, medkitCount = 0;
  // GetLoot only returns the template drawn and throws nothing, so one living zombie serves all
  // the draws. About 200 medkits are expected, and the margin admits 140 to 260. The money's
  // chance of 1 means that no draw comes back empty.
  for (int i = 0; i < 2000; ++i) {
    GameObject* drop = Base(z).GetLoot();
    ASSERT_TRUE(drop);
    (drop == &money ? moneyCount : medkitCount)++;
  }
  // The medkit joins the draw one time in five, then wins half of those.
  EXPECT_NEAR(medkitCount / 2000.0, 0.1, 0.03);
  EXPECT_EQ(moneyCount + medkitCount, 2000);

  // A table whose two lists differ in length draws from the pairs only.
  Base(z).lootPrefabs = {&money, &medkit};
  Base(z).lootPossibility = {1};
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Base(z).GetLoot(), &money);
}

TEST(ZombieTemplates, EveryKindLoadsWithItsHitColliderOnTheEnemyLayer) {
  const char* kinds[] = {"zombie_common",    "zombie_runner",  "zombie_tank",   "zombie_berserk",
                         "zombie_policeman", "zombie_phantom", "zombie_mutant", "zombie_zero_three",
                         "zombie_destroyer", "zombie_bomber"};
  Engine engine;
  engine.assetsDirectory = std::string(LR_SOURCE_DIR) + "/assets";
  for (int i = 0; i < 10; ++i) {
    GameObject& t = engine.System<AssetDatabase>().LoadTemplate(kinds[i]);
    auto* zombie = t.GetComponent<Zombie>();
    ASSERT_TRUE(zombie) << kinds[i];
    // The order of the names above must match the order of the enemy types, as the index is
    // compared with the type's value. A new kind also needs the loop's limit raised.
    EXPECT_EQ(static_cast<int>(zombie->type), i) << kinds[i];
    ASSERT_TRUE(zombie->col) << kinds[i];
    EXPECT_EQ(zombie->col->gameObject().layer, 6) << kinds[i];
    EXPECT_EQ(zombie->col->transform().parent(), &t.transform()) << kinds[i];
    // The draw uses pairs only, so a surplus entry in either list would never take part.
    EXPECT_EQ(zombie->lootPrefabs.size(), zombie->lootPossibility.size()) << kinds[i];
    EXPECT_GT(zombie->health, 0) << kinds[i];
    auto* behaviour = t.GetComponent<DefaultZombie>();
    ASSERT_TRUE(behaviour) << kinds[i];
    EXPECT_EQ(behaviour->zombie.Get(), zombie) << kinds[i];
    EXPECT_LT(behaviour->attackRadius, 1.3f) << kinds[i] << ": its blows would never land";
    EXPECT_EQ(zombie->hitEvent.calls.size(), 1u) << kinds[i];
    EXPECT_EQ(zombie->defeatEvent.calls.size(), 1u) << kinds[i];
  }
}

}  // namespace
}  // namespace zombietest
