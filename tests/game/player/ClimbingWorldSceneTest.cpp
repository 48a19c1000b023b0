// The shipped world's buildings: walls of every height class with flat roofs, climbed from the
// HUD's joystick as far as the player's upgrades allow.

#include <gtest/gtest.h>

#include <set>

#include "ShippedWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/player/Wall.h"

namespace {

using engine::Vec2;
using engine::Vec3;

class ShippedWorldClimbingTest : public ShippedWorld {
 protected:
  // Stands the player a few steps in front of a building and pushes the joystick toward it.
  void RunAt(const char* building) {
    const Vec3 centre = engine.scene().Find(building)->transform().position();
    controller->rb->SetPosition({centre.x, 0.03f, centre.z - 6});
    const Vec2 stick = Spot("Canvas/Joystick");
    input.BeginTouch(0, stick);
    engine.Frame(1 / 60.f);
    input.MoveTouch(0, stick + Vec2(0, 60));
  }
  Vec3 Feet() const { return controller->transform().position(); }
};

TEST_F(ShippedWorldClimbingTest, EveryHeightClassHasABuildingWithAFlatRoof) {
  std::set<Wall::WallLevel> levels;
  for (Wall* wall : engine.scene().FindObjectsOfType<Wall>()) {
    const engine::GameObject& o = wall->gameObject();
    levels.insert(wall->wallLevel);
    EXPECT_TRUE(o.CompareTag("Wall")) << o.name;
    // Straight down onto the middle of its top: a roof the player can stand on.
    engine::RaycastHit roof;
    const Vec3 above = o.transform().position() + Vec3(0, 50, 0);
    ASSERT_TRUE(engine::Physics::Raycast(above, engine::vec3::down, roof, 100, 1 << 0)) << o.name;
    EXPECT_TRUE(roof.collider->gameObject().CompareTag("Ground Building")) << o.name;
  }
  EXPECT_EQ(levels.size(), 4u) << "LOW, MIDDLE, HIGH and HIGHEST";
}

TEST_F(ShippedWorldClimbingTest, TheLowHouseIsClimbedOntoItsRoofButTheMiddleHouseIsTooHigh) {
  RunAt("Low House");
  Seconds(5);
  EXPECT_NEAR(Feet().y, 2.6f, 0.05f) << "on the roof";
  EXPECT_FALSE(controller->isClimbing);
  EXPECT_TRUE(controller->isActive);
  input.EndTouch(0);
  Seconds(0.2);

  RunAt("Middle House");
  Seconds(2);
  EXPECT_FALSE(controller->isClimbing);
  EXPECT_NEAR(Feet().y, 0, 0.05f) << "still on the ground";
  EXPECT_TRUE(engine.scene().Find("Canvas/Too High")->activeSelf());
}

}  // namespace
