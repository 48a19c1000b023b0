// The crafting station of the shipped world opens on "Select recipe" as the player walks up.

#include <gtest/gtest.h>

#include "../player/ShippedWorld.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/Text.h"
#include "game/core/Pause.h"
#include "game/economy/CraftingManager.h"
#include "game/economy/CraftingUI.h"
#include "game/items/Inventory.h"

namespace {

// Uses the station the shipped world itself provides, reached through the inventory's reference to
// it, and opens it by moving the player rather than by calling the screen.
class ShippedCraftingTest : public ShippedWorld {
 protected:
  void TearDown() override { Pause::Off(); }
  CraftingManager& Station() { return *Inventory::instance->craftingManager; }
};

TEST_F(ShippedCraftingTest, WalkingUpToTheBenchOpensTheScreenOnSelectRecipe) {
  CraftingUI* screen = Station().craftingUI.Get();
  ASSERT_NE(screen, nullptr);
  // The point is given in the station's own space, one unit along its negative z, so the test
  // still holds if the bench is moved or turned in the world.
  GameManager::instance->player->transform().SetPosition(
      Station().transform().TransformPoint({0, 0.03f, -1}));
  engine::Physics::SyncTransforms();
  Seconds(0.1);
  EXPECT_TRUE(screen->ui->isOpen());
  EXPECT_TRUE(Pause::paused);
  EXPECT_EQ(screen->craftButtonText->text, "Select recipe");
}

}  // namespace
