// The shipped world's specials and armor: the special button throws one of the starting kit's
// grenades, which bursts where it lands, and the survivor starts in the leather jacket.

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/combat/ArmorManager.h"
#include "game/combat/Grenade.h"
#include "game/items/Inventory.h"
#include "game/player/ShippedWorld.h"

namespace {

using ShippedSpecialsTest = ShippedWorld;

// Follows one throw from the tap to the burst. The grenade appears some time after the tap, so the
// test waits for it before reading the counts, then waits for it to vanish, which marks the burst.
TEST_F(ShippedSpecialsTest, TheSpecialButtonThrowsAGrenadeThatBurstsWhereItLands) {
  engine::Scene& scene = engine.scene();
  auto* count = scene.Find("Canvas/Special Group/Count")->GetComponent<engine::Text>();
  EXPECT_TRUE(scene.Find("Canvas/Special Group")->activeSelf());
  EXPECT_EQ(count->text, "x3");

  Tap("Canvas/Special Group/Special Frame/Special Button", 1);
  support::StepUntil(
      engine, [&] { return !scene.FindObjectsOfType<Grenade>().empty(); }, 1.5);
  EXPECT_EQ(count->text, "x2");
  // The label and the inventory must agree: three at the start, less the one thrown.
  EXPECT_EQ(Inventory::instance->specialsCount.at(1), 2);
  support::StepUntil(
      engine, [&] { return scene.FindObjectsOfType<Grenade>().empty(); }, 3);
  const engine::GameObject* burst = scene.Find("Explosion");
  // Asserted because the lines below read the burst's position.
  ASSERT_NE(burst, nullptr);
  const engine::Vec3 at = burst->transform().position();
  // Measured from the player, so a grenade that went off at their feet would fail.
  EXPECT_GT(engine::Distance(at, controller->transform().position()), 5) << "thrown, not dropped";
  EXPECT_LT(at.y, 0.5f) << "on the ground";
}

TEST_F(ShippedSpecialsTest, TheSurvivorStartsInTheLeatherJacket) {
  engine::Scene& scene = engine.scene();
  EXPECT_TRUE(scene.Find("Player/graphics/Upper Body/Leather Jacket")->activeSelf());
  EXPECT_FALSE(scene.Find("Player/graphics/Upper Body/Riot Gear")->activeSelf());
  // The manager's id has to match the piece on show, not just the model.
  EXPECT_EQ(GameManager::instance->armorManager->currentArmorId(), 1);
  EXPECT_EQ(GameManager::instance->player->armor, 0) << "the set's figure is not read";
}

}  // namespace
