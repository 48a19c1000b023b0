/*
 * Runs the inventory task in the shipped world and checks what it leaves behind: health and
 * medkits in the parameterised test, worn weapon and armor in the other. Both set up a need, let
 * Run step the task to its end, and then ask HasWork again, which must be false once the need is
 * met. Both also require that the inventory screen is closed afterwards.
 */
#include "game/bot/InventoryTask.h"

#include <gtest/gtest.h>

#include "ScreenWorld.h"
#include "engine/ui/ModalScreen.h"
#include "game/combat/Armor.h"
#include "game/combat/Weapon.h"
#include "game/items/InventoryUI.h"

namespace {

struct Wound {
  int health;  // of 10, before the task
  int medkitsUsed;
  int healthAfter;
};

class InventoryTaskTest : public ScreenWorld {
 protected:
  bool ScreenShown() { return Inventory::instance->inventoryUI->modal->isShown(); }
};

class InventoryTaskHealing : public InventoryTaskTest,
                             public ::testing::WithParamInterface<Wound> {};

TEST_P(InventoryTaskHealing, UsesAMedkitWhileHealthIsAtHalfOrBelow) {
  const Wound c = GetParam();
  ASSERT_EQ(player().maxHealth, 10);
  player().health = c.health;
  player().regeneration = player().regenerationRate;  // no point regained meanwhile
  // Counted before the run because the shipped world decides how many medkits are carried at the
  // start; the check below is on the difference.
  const int medkits = Units("Medkit");
  EXPECT_EQ(InventoryTask::HasWork(), c.medkitsUsed > 0);

  InventoryTask task;
  Run(task);
  EXPECT_FALSE(task.gaveUp());
  EXPECT_EQ(Units("Medkit"), medkits - c.medkitsUsed);
  EXPECT_EQ(task.healed(), c.medkitsUsed);
  EXPECT_EQ(player().health, c.healthAfter);
  EXPECT_FALSE(InventoryTask::HasWork());
  EXPECT_FALSE(ScreenShown());
  EXPECT_FALSE(Pause::paused);
}

INSTANTIATE_TEST_SUITE_P(Wounds, InventoryTaskHealing,
                         ::testing::Values(Wound{2, 1, 10},   // eight restored
                                           Wound{5, 1, 10},   // half is low; none past the most
                                           Wound{6, 0, 6}));  // not low yet

TEST_F(InventoryTaskTest, EquipsAHeavierMeleeWeaponAndStrongerArmor) {
  Inventory::instance->Add(Load("items/sledgehammer.json"), -1);
  Inventory::instance->Add(Load("items/riot_gear.json"), -1);
  // These two pin the starting gear, so that the names checked after the run prove a swap.
  ASSERT_EQ(player().weapon->item->name, "Machete");
  ASSERT_EQ(player().armorSet->item->name, "Leather Jacket");

  EXPECT_TRUE(InventoryTask::HasWork());
  InventoryTask task;
  Run(task);
  EXPECT_FALSE(task.gaveUp());
  EXPECT_FALSE(InventoryTask::HasWork());
  EXPECT_EQ(task.equipped(), 2);
  EXPECT_EQ(player().weapon->item->name, "Sledgehammer");
  EXPECT_EQ(player().armorSet->item->name, "Riot Gear");
  // What was taken off came back to the list; the guns were left alone.
  EXPECT_EQ(Units("Machete"), 1);
  EXPECT_EQ(Units("Leather Jacket"), 1);
  EXPECT_EQ(Units("Rifle"), 1);
  EXPECT_FALSE(ScreenShown());
}

}  // namespace
