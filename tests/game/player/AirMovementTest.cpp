// In the air: the leap off an edge, steering while falling, and landing only on the ground's
// tags.

#include "MovementWorld.h"
#include "engine/render/ParticleBurst.h"

namespace movement {
namespace {

// Looks at the roots of the scene only, so a cloud that hangs under another object is not counted.
int DustClouds(engine::Scene& scene) {
  int n = 0;
  for (engine::GameObject* root : scene.roots())
    if (root->name == "Ground Dust") ++n;
  return n;
}

// The roof's tag counts as ground, so the run starts on its feet. The checks then follow the
// flight in order: the leap at the edge, the kept speed, the fall animation, the landing and the
// run that goes on.
TEST_F(MovementTest, RunningOffAnEdgeLeapsAndLandsOnTheGroundBelow) {
  engine::Json world = engine::Json::parse(kWorld);
  AddBox(world, "Roof", "Ground Building", {0, 1, -3}, {4, 2, 10});  // top at 2, up to z = 2
  // Object 2 in kWorld is the player and object 1 the ground; the tests here patch them by these
  // indexes. Standing feet are 0.03 above the surface, hence 2.03 on a roof whose top is at 2.
  world["objects"][2]["position"] = {0, 2.03, 0};
  Load(world);
  Push({0, 80});
  Until([&] { return player->isFalling; }, 1);
  ASSERT_TRUE(player->isFalling) << "it leapt off the edge";
  EXPECT_GT(Feet().z, 1.0f);
  EXPECT_TRUE(player->animationIsRunning);
  EXPECT_EQ(player->backFix->weight, 1);
  // (forward × max(2.5, 5) × 1.25 + up × 3.5) × 1.25
  EXPECT_NEAR(Velocity().y, 4.375f, 1e-3f);
  // The larger of the two speeds is 5, so forward comes to 5 × 1.25 × 1.25 = 7.8125, and up to 3.5
  // × 1.25 = 4.375.
  EXPECT_NEAR(Velocity().z, 7.8125f, 0.05f);

  Frame();
  EXPECT_NEAR(glm::length(Flat(Velocity())), 7.8125f, 0.05f) << "the air keeps its speed";
  Frame(5);
  EXPECT_EQ(anim->GetCurrentStateInfo(0).name, "Fall");

  Until([&] { return !player->isFalling; }, 2);
  EXPECT_FALSE(player->isFalling) << "landed";
  EXPECT_FALSE(player->animationIsRunning);
  EXPECT_GT(Feet().z, 4);
  // Counted right at the landing, before the half second below in which a cloud might fade.
  EXPECT_EQ(DustClouds(engine.scene()), 1) << "dust where it landed";
  Seconds(0.5);
  EXPECT_NEAR(Feet().y, 0.03f, 0.01f) << "settled on the ground";
  EXPECT_EQ(anim->GetCurrentStateInfo(0).name, "Run") << "running on";
}

// The player starts in mid-air without a leap, so the falling flag is set by hand. With the
// joystick released the sideways speed of 4 and 3 is dropped within one frame, and only the
// vertical part is left.
TEST_F(MovementTest, FallingWithTheJoystickReleasedDropsStraightDownFacingAsBefore) {
  engine::Json world = engine::Json::parse(kWorld);
  world["objects"][2]["position"] = {0, 3, 0};
  Load(world);
  player->isFalling = true;
  rb->SetVelocity({4, 0, 3});
  Frame();
  EXPECT_EQ(Flat(Velocity()), Vec3(0, 0, 0));
  EXPECT_LT(Velocity().y, 0) << "gravity keeps its share";
  EXPECT_NEAR(Heading(*graphics), 0, 1e-3f);
}

TEST_F(MovementTest, FallingAlmostStillTheJoystickSteersAtMostOfARun) {
  engine::Json world = engine::Json::parse(kWorld);
  world["objects"][2]["position"] = {0, 3, 0};
  Load(world);
  player->transform().SetEulerAngles({0, 180, 0});
  player->isFalling = true;
  rb->SetVelocity({0, 0, 0});
  player->joystick->SetAnchoredPosition({150, 0});  // the root's right, which is world -X
  Frame();
  // The root is turned by 180 degrees, so a push to its right gives 0.925 × 5 = 4.625 toward world
  // -X. The direction remembered below stays in joystick units, unturned and unscaled.
  EXPECT_NEAR(Velocity().x, -0.925f * 5, 1e-3f);
  EXPECT_NEAR(Velocity().z, 0, 1e-3f);
  EXPECT_EQ(player->lastDirection, Vec3(150, 0, 0));
  Frame(10);
  EXPECT_NEAR(Velocity().x, -0.925f * 5, 1e-3f) << "the steered speed is kept";
  EXPECT_LT(Heading(*graphics), 0) << "the model turns toward the flight";
}

// The parameter is the height of the drop above the standing position.
class DropTest : public MovementTest, public ::testing::WithParamInterface<float> {};

// A hard landing may press the capsule a little into the ground; the ground below the feet
// must still be found, or it is pushed on down every frame.
TEST_P(DropTest, AfterADropTheCharacterStandsAndRunsOnTheGround) {
  engine::Json world = engine::Json::parse(kWorld);
  world["objects"][2]["position"] = {0, 0.03f + GetParam(), 0};
  world["objects"][2]["components"][3]["stepSmooth"] = 3;  // as the shipped player
  Load(world);
  player->isFalling = true;
  Seconds(1.5);
  ASSERT_FALSE(player->isFalling) << "landed";
  EXPECT_NEAR(Feet().y, 0.03f, 0.02f) << "standing";
  Push({0, 120});
  Seconds(1);
  EXPECT_NEAR(Feet().y, 0.03f, 0.02f) << "running";
  Lift();
  Seconds(1);
  EXPECT_NEAR(Feet().y, 0.03f, 0.02f) << "standing again";
}

// Falling freely from 3 the feet arrive at about √(2 × 9.81 × 3) = 7.7 units a second, from 0.6 at
// about 3.4, so the landings range from soft to hard.
INSTANTIATE_TEST_SUITE_P(Heights, DropTest, ::testing::Values(0.6f, 1.0f, 2.0f, 3.0f));

// Brushing the face of a cliff on the way down is no landing; its foot, of the same collider,
// is.
TEST_F(MovementTest, AFallDownTheFaceOfACliffLandsAtItsFoot) {
  engine::Json world = engine::Json::parse(kWorld);
  // The mesh is a floor at height 0.5 reaching to z = 1 and a wall rising there from 0.5 to 4.
  // Both share one collider and one tag, so neither can tell the wall from the floor; the landing
  // has to depend on where or how the body touches. Standing feet end up at 0.5 + 0.03.
  world["objects"].push_back(engine::Json::parse(R"({
    "name": "Cliff", "tag": "Ground",
    "components": [{"type": "MeshCollider",
      "vertices": [[-4, 0.5, -4], [4, 0.5, -4], [4, 0.5, 1], [-4, 0.5, 1],
                   [-4, 4, 1], [4, 4, 1]],
      "indices": [0, 2, 1, 0, 3, 2, 3, 5, 2, 3, 4, 5]}]})"));
  world["objects"][2]["position"] = {0, 3, 0.7f};  // touching the face
  Load(world);
  player->isFalling = true;
  // The feet are checked at each frame of the fall, so sinking through the floor is noticed when
  // it happens. The clock ends the loop if no landing comes.
  while (player->isFalling && engine.clock().time < 3) {
    EXPECT_GT(Feet().y, 0.4f) << "not through the floor";
    Frame();
  }
  EXPECT_FALSE(player->isFalling) << "landed";
  EXPECT_LT(Feet().y, 0.6f) << "at its foot";
  Seconds(0.5);
  EXPECT_NEAR(Feet().y, 0.53f, 0.02f) << "standing there";
}

TEST_F(MovementTest, RunningOffTheEdgeOfTheWorldRespawnsAtTheStartAsADefeatDoes) {
  engine::Json world = engine::Json::parse(kWorld);
  world["objects"][2]["position"] = {0, 0.03f, 27};  // three steps from the ground's edge
  Load(world);
  Player& stats = *player->player;
  // Some health is taken first, so that full health at the end shows it was restored.
  stats.Damage(4);
  Push({0, 120});
  Seconds(1);
  ASSERT_TRUE(player->isFalling) << "off the edge";
  // With the joystick still pushed the character would run off the edge again after coming back,
  // and more than one respawn would be counted.
  Lift();

  float lowest = Feet().y;
  int respawns = 0;
  Vec3 last = Feet();
  for (int frame = 0; frame < 20 * 60; ++frame) {
    Frame();
    lowest = std::min(lowest, Feet().y);
    // A respawn is a jump within one frame from more than 1 away to within 0.1 of the start.
    // Running can't be mistaken for it: at a speed of 5 a frame covers only about 0.08.
    respawns += glm::distance(Feet(), stats.respawnLocation) < 0.1f &&
                glm::distance(last, stats.respawnLocation) > 1;
    last = Feet();
  }
  EXPECT_GT(lowest, stats.worldFloor - 10) << "it fell no further than the world's floor";
  EXPECT_EQ(respawns, 1);
  EXPECT_NEAR(glm::distance(Feet(), Vec3(0, 0.03f, 27)), 0, 0.02f) << "standing at the start";
  EXPECT_FALSE(player->isFalling);
  EXPECT_FALSE(stats.isDefeated);
  EXPECT_EQ(stats.health, stats.maxHealth);
  EXPECT_NEAR(glm::length(Velocity()), 0, 1e-3f);
}

struct Surface {
  const char* tag;
  bool lands;
};

class LandingTest : public MovementTest, public ::testing::WithParamInterface<Surface> {};

// All four surfaces hold the body up, so the feet come to rest at the same height. Only the tag
// decides whether the falling flag is cleared.
TEST_P(LandingTest, LandsOnlyOnGroundTags) {
  engine::Json world = engine::Json::parse(kWorld);
  world["objects"][1]["tag"] = GetParam().tag;
  world["objects"][2]["position"] = {0, 2, 0};
  Load(world);
  player->isFalling = true;
  Seconds(1.5);
  EXPECT_NEAR(Feet().y, 0.03f, 0.05f) << "down on the surface";
  EXPECT_EQ(player->isFalling, !GetParam().lands);
  if (GetParam().lands) return;

  // Still in the air as far as the controller knows: the joystick steers as in a fall.
  player->joystick->SetAnchoredPosition({0, 150});
  Frame();
  // 0.925 × 5 = 4.625, the steering speed of a fall, here forward because the root is not turned.
  EXPECT_NEAR(Velocity().z, 0.925f * 5, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Tags, LandingTest,
                         ::testing::Values(Surface{"Ground", true},
                                           Surface{"Ground Building", true},
                                           Surface{"Untagged", false}, Surface{"Crate", false}));

}  // namespace
}  // namespace movement
