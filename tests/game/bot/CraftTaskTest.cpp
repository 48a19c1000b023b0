/*
 * Plays CraftTask to its end in a loaded world, once for each row of Needs. A row stocks the
 * inventory, the player is put near the station, and the test checks that HasWork foretells
 * whether the task will craft and that the cloth and bandages add up afterwards.
 */
#include "game/bot/CraftTask.h"

#include <gtest/gtest.h>

#include "ScreenWorld.h"
#include "engine/physics/Physics.h"
#include "engine/ui/ModalScreen.h"
#include "game/economy/CraftingManager.h"
#include "game/economy/CraftingUI.h"
#include "game/economy/Recipe.h"

namespace {

struct Bench {
  int cloth;     // given before the task
  int bandages;  // given before the task, beside the kit's two medkits
  int crafted;
  int clothLeft;
};

class CraftTaskTest : public ScreenWorld, public ::testing::WithParamInterface<Bench> {};

TEST_P(CraftTaskTest, CraftsBandagesFromClothWhileItsHealingRunsLow) {
  const Bench c = GetParam();
  Load<Recipe>("recipes/bandage.json").EnableRecipe();
  for (int i = 0; i < c.cloth; ++i) Inventory::instance->Add(Load("items/cloth.json"), -1);
  for (int i = 0; i < c.bandages; ++i) Inventory::instance->Add(Load("items/bandage.json"), -1);
  // A few steps from the workbench.
  CraftingManager& station = *Inventory::instance->craftingManager;
  player().transform().SetPosition(station.transform().TransformPoint({0, 0.05f, -4.5f}));
  // Carries the moved transform over to physics before the next steps run.
  engine::Physics::SyncTransforms();
  Seconds(0.2);

  EXPECT_EQ(CraftTask::HasWork(), c.crafted > 0);
  CraftTask task;
  Run(task);
  EXPECT_FALSE(task.gaveUp());
  EXPECT_EQ(task.crafted(), c.crafted);
  EXPECT_EQ(Units("Bandage"), c.bandages + c.crafted);
  EXPECT_EQ(Units("Cloth"), c.clothLeft);
  // Holds in each row for at least one of two reasons: healing has reached four units, or fewer
  // than two cloth are left.
  EXPECT_FALSE(CraftTask::HasWork());
  EXPECT_FALSE(station.craftingUI->ui->isShown());
  EXPECT_FALSE(Pause::paused);
}

// In the first row two medkits need two bandages to reach four, at two cloth each, so 5 - 4 leaves
// 1.
INSTANTIATE_TEST_SUITE_P(Needs, CraftTaskTest,
                         ::testing::Values(Bench{5, 0, 2, 1},    // two more reach four units
                                           Bench{5, 2, 0, 5},    // four already
                                           Bench{1, 0, 0, 1}));  // two cloth make one

}  // namespace
