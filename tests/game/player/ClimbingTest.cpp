// Free climbing: running into a wall, the pull against it, the steps up it, the climb-up over
// the top onto the roof, the upgrade gate, the floor, the leap off and hanging under an
// overhang.

#include "ClimbWorld.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Vibration.h"

namespace movement {
namespace {

using UpgradeType = PlayerUpgrades::UpgradeType;

constexpr Vec2 kUp{0, 120};     // toward the wall
constexpr Vec2 kAway{0, -120};  // away from it

TEST_F(ClimbTest, ALowWallIsClimbedAndLeftOverTheTopOntoTheRoof) {
  engine::Json world = ClimbWorld();
  AddWall(world, "Low Wall", "LOW", 2, 2.4f);
  AddRoof(world, 2, 2.4f);
  Load(world);

  Push(kUp);
  Until([&] { return player->isClimbing; }, 2);
  EXPECT_TRUE(Logged("Low Wall")) << "the wall found is named in the log";
  EXPECT_TRUE(rb->isKinematic);
  EXPECT_FALSE(player->collider->enabled());
  EXPECT_FALSE(player->isFalling);
  EXPECT_EQ(engine.System<engine::Vibration>().lastMilliseconds(), 18);
  EXPECT_FALSE(Find("Canvas/Climb Button").activeSelf()) << "the climb button is hidden";

  // The pull against the wall: about 0.26 s, ending 0.3 in front of it.
  const float attach = Until([&] { return climb()->inPosition; }, 1);
  EXPECT_NEAR(attach, 1 / 3.85f, 0.03f);
  EXPECT_NEAR(Feet().z, 2 - 0.3f, 1e-3f);
  Frame(6);
  EXPECT_EQ(anim->GetCurrentStateInfo(0).name, "Climbing");
  EXPECT_NEAR(Heading(*graphics), 0, 2) << "the model faces the wall";

  // Steps of one unit in a third of a second: about 3 units a second up the face.
  const float low = Feet().y;
  Frame(20);
  EXPECT_NEAR(Feet().y - low, 1, 0.1f);
  EXPECT_NEAR(Feet().z, 1.7f, 1e-3f) << "along the face";

  // Nothing left at chest height: the climb-up, with the controller out of play.
  Until([&] { return !player->isActive; }, 2);
  EXPECT_FALSE(player->isClimbing);
  EXPECT_TRUE(player->animationIsRunning);
  const float over = Until([&] { return player->isActive; }, 4);
  EXPECT_NEAR(over, 2.1714285f, 0.05f);
  EXPECT_FALSE(rb->isKinematic);
  EXPECT_TRUE(player->collider->enabled());
  EXPECT_TRUE(rb->useGravity);
  EXPECT_FALSE(anim->applyRootMotion);

  // Back in ground mode on the roof, the speed ramping up from nothing.
  EXPECT_LT(player->moveSpeed, 1);
  Seconds(0.5);
  EXPECT_NEAR(Feet().y, 2.6f, 0.05f) << "standing on the roof";
  EXPECT_GT(Feet().z, 2) << "past the edge";
  EXPECT_FALSE(player->isFalling);
  EXPECT_FALSE(player->isClimbing);
  EXPECT_GT(player->moveSpeed, 2);
  EXPECT_LT(player->moveSpeed, 4);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(player->moveSpeed, 5) << "the speed is back after about 0.875 s";
  EXPECT_NEAR(Velocity().z, 5, 1e-2f) << "running on along the roof";
}

struct GateCase {
  const char* level;
  UpgradeType upgrade;
  bool climbs;
};

class ClimbGateTest : public ClimbTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(ClimbGateTest, AWallIsClimbedOnlyWithTheUpgradeItsHeightNeeds) {
  const GateCase& c = GetParam();
  engine::Json world = ClimbWorld();
  AddWall(world, "Wall", c.level, 2, 12);
  Load(world);
  if (c.upgrade != UpgradeType::None) Unlock(c.upgrade);

  Push(kUp);
  Seconds(1);
  EXPECT_EQ(player->isClimbing, c.climbs);
  EXPECT_EQ(TooHighShows(), !c.climbs) << "the too-high notice";
  if (c.climbs) {
    EXPECT_GT(Feet().y, 1) << "on its way up";
  } else {
    EXPECT_LT(climb()->climbingDelay, 0) << "no restart delay was set";
    EXPECT_NEAR(Feet().y, 0, 0.05f) << "still on the ground, against the wall";
    EXPECT_FALSE(rb->isKinematic);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ClimbGateTest,
                         ::testing::Values(GateCase{"LOW", UpgradeType::None, true},
                                           GateCase{"MIDDLE", UpgradeType::None, false},
                                           GateCase{"MIDDLE", UpgradeType::Climbing_1, true},
                                           GateCase{"HIGH", UpgradeType::Climbing_1, false},
                                           GateCase{"HIGH", UpgradeType::Climbing_2, true},
                                           GateCase{"HIGHEST", UpgradeType::Climbing_2, false},
                                           GateCase{"HIGHEST", UpgradeType::Climbing_3, true}));

TEST_F(ClimbTest, AWallUnderfootIsTheFloorAndIsNotClimbed) {
  engine::Json world = ClimbWorld();
  world["objects"].push_back(engine::Json::parse(R"({
    "name": "Plinth", "tag": "Wall", "position": [0, 0.5, 0],
    "components": [{"type": "BoxCollider", "size": [4, 1, 4]}, {"type": "Wall"}]})"));
  for (engine::Json& o : world["objects"])
    if (o["name"] == "Player") o["position"] = {0, 1.03, 0};
  Load(world);
  Seconds(0.5);
  EXPECT_TRUE(Logged("Plinth is floor"));
  EXPECT_FALSE(player->isClimbing);
  EXPECT_NEAR(Feet().y, 1, 0.05f) << "it stands on the plinth";
}

struct CornerCase {
  float eastFace;   // x of the wall along +X
  float northFace;  // z of the wall along +Z
  const char* climbed;
};

class ClimbCornerTest : public ClimbTest, public ::testing::WithParamInterface<CornerCase> {};

// Two walls found around the model: the nearer is climbed; at equal distance the one found
// first (+X before +Z).
TEST_P(ClimbCornerTest, InACornerTheNearerWallIsClimbed) {
  const CornerCase& c = GetParam();
  engine::Json world = ClimbWorld();
  world["objects"].push_back(
      {{"name", "East"},
       {"tag", "Wall"},
       {"position", {c.eastFace + 4, 4, 0}},
       {"components", {{{"type", "BoxCollider"}, {"size", {8, 8, 8}}}, {{"type", "Wall"}}}}});
  world["objects"].push_back(
      {{"name", "North"},
       {"tag", "Wall"},
       {"position", {0, 4, c.northFace + 4}},
       {"components", {{{"type", "BoxCollider"}, {"size", {8, 8, 8}}}, {{"type", "Wall"}}}}});
  Load(world);
  Until([&] { return climb()->inPosition; }, 1);
  EXPECT_TRUE(Logged(c.climbed));
  EXPECT_EQ(climb()->currentWallComponent->gameObject().name, c.climbed);
  if (std::string(c.climbed) == "East") {
    EXPECT_NEAR(Feet().x, c.eastFace - 0.3f, 1e-3f);
  } else {
    EXPECT_NEAR(Feet().z, c.northFace - 0.3f, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Corners, ClimbCornerTest,
                         ::testing::Values(CornerCase{0.42f, 0.48f, "East"},
                                           CornerCase{0.48f, 0.42f, "North"},
                                           CornerCase{0.45f, 0.45f, "East"}));

TEST_F(ClimbTest, AWallBelowTheUpperConfirmationRayIsNeverClimbed) {
  engine::Json world = ClimbWorld();
  AddWall(world, "Kerb", "LOW", 2, 0.5f);
  Load(world);
  Push(kUp);
  Seconds(1);
  EXPECT_FALSE(player->isClimbing);
  EXPECT_FALSE(Logged("Kerb")) << "no wall point was taken";
  EXPECT_NEAR(Feet().z, 2 - 0.3f, 0.05f) << "stopped by it";
}

TEST_F(ClimbTest, AWallTaggedButWithoutItsHeightClassIsNotClimbedAndIsNamed) {
  engine::Json world = ClimbWorld();
  AddBox(world, "Bare Wall", "Wall", {0, 3, 6}, {8, 6, 8});
  Load(world);
  Push(kUp);
  Seconds(1);
  EXPECT_FALSE(player->isClimbing);
  EXPECT_FALSE(TooHighShows());
  EXPECT_TRUE(Logged("Bare Wall is tagged Wall but has no Wall"));
}

TEST_F(ClimbTest, PushingTheJoystickAwayLeapsOffTheWall) {
  engine::Json world = ClimbWorld();
  AddWall(world, "Wall", "LOW", 2, 12);
  Load(world);
  Push(kUp);
  Until([&] { return climb()->inPosition; }, 2);
  Seconds(0.5);
  const Vec3 onWall = Feet();

  Push(kAway);
  EXPECT_FALSE(player->isClimbing);
  EXPECT_FALSE(climb()->isClimbing);
  EXPECT_TRUE(player->isFalling);
  EXPECT_FALSE(rb->isKinematic) << "the body is handed back at once";
  EXPECT_TRUE(player->collider->enabled());
  EXPECT_NEAR(climb()->climbingDelay, 0.25f, 1 / 60.f);
  Frame();
  EXPECT_LT(Velocity().z, -1) << "thrown back from the wall";
  EXPECT_GT(Velocity().y, 0) << "and up";

  Lift();
  Until([&] { return !player->isFalling; }, 4);
  EXPECT_LT(Feet().z, onWall.z - 0.5f) << "it landed away from the wall";
  EXPECT_NEAR(Feet().y, 0, 0.1f);
  EXPECT_FALSE(player->isClimbing);
}

struct LeapCase {
  const char* name;
  float face;
  float offsetFromWall;
  float overhang;  // the underside of a roof over the climber's back, or 0 for none
  float rise;      // at least
};
void PrintTo(const LeapCase& c, std::ostream* os) {
  *os << c.name;
}

class LeapTest : public ClimbTest, public ::testing::WithParamInterface<LeapCase> {};

// The capsule comes back on touching the face it hung at, or strikes an overhang with the
// head: neither is ground under the feet, and the leap flies on until it comes down.
TEST_P(LeapTest, ALeapOffTheWallFliesUntilItComesDownOnTheGround) {
  const LeapCase& c = GetParam();
  engine::Json world = ClimbWorld();
  AddWall(world, "Wall", "LOW", c.face, 12);
  if (c.overhang > 0)
    AddBox(world, "Overhang", "Ground Building", {0, c.overhang + 0.15f, c.face - 2}, {8, 0.3f, 4});
  Load(world);
  climb()->offsetFromWall = c.offsetFromWall;
  Push(kUp);
  Until([&] { return Feet().y > 1.5f; }, 3);
  const Vec3 leapt = Feet();

  Push(kAway);
  ASSERT_TRUE(player->isFalling);
  float highest = Feet().y;
  while (player->isFalling && Feet().y > 0.2f) {
    highest = std::max(highest, Feet().y);
    Frame();
    if (engine.clock().time > 20) break;
  }
  EXPECT_GT(highest - leapt.y, c.rise) << "it rose";
  EXPECT_TRUE(player->isFalling) << "no landing until it is down, at " << Feet().y;
  Until([&] { return !player->isFalling; }, 2);
  EXPECT_NEAR(Feet().y, 0, 0.1f) << "down on the ground";
  EXPECT_LT(Feet().z, leapt.z - 2) << "well away from the wall";
}

INSTANTIATE_TEST_SUITE_P(Leaps, LeapTest,
                         ::testing::Values(
                             // Held one capsule radius off this face, the capsule comes back
                             // on touching it.
                             LeapCase{"held a radius off", 3.3f, 0.3f, 0, 1.8f},
                             LeapCase{"held closer than a radius", 2, 0.25f, 0, 1.8f},
                             LeapCase{"under an overhang", 2, 0.3f, 4, 0.3f}));

TEST_F(ClimbTest, AWallTouchedBesideTheModelWithTheThumbOffIsClimbed) {
  engine::Json world = ClimbWorld();
  world["objects"].push_back(engine::Json::parse(R"({
    "name": "East", "tag": "Wall", "position": [4.45, 4, 0],
    "components": [{"type": "BoxCollider", "size": [8, 8, 8]}, {"type": "Wall"}]})"));
  Load(world);
  Until([&] { return player->isClimbing; }, 1);
  Seconds(1);
  EXPECT_TRUE(player->isClimbing) << "no leap off";
  EXPECT_FALSE(player->isFalling);
  EXPECT_NEAR(Heading(*graphics), 90, 2) << "the model turned to the wall";
  EXPECT_NEAR(Feet().x, 0.45f - 0.3f, 1e-3f);
  EXPECT_GT(Feet().y, 1) << "on its way up";
}

// A first frame long enough for a physics step runs that step before any first-frame call,
// with the wall already inside the climb trigger.
TEST_F(ClimbTest, AWallInsideTheClimbTriggerAtLoadIsClimbedHoweverLongTheFirstFrame) {
  for (float firstFrame : {1 / 60.f, 1 / 30.f, 0.1f}) {
    SCOPED_TRACE(firstFrame);
    engine::Json world = ClimbWorld();
    AddWall(world, "Wall", "LOW", 0.45f, 12);
    engine.ResetScene();
    Load(world, firstFrame);
    Seconds(1);
    EXPECT_TRUE(player->isClimbing);
    EXPECT_TRUE(climb()->inPosition);
    EXPECT_GT(Feet().y, 1) << "on its way up";
  }
}

TEST_F(ClimbTest, AnOverhangHoldsTheClimberInPlace) {
  engine::Json world = ClimbWorld();
  AddWall(world, "Wall", "LOW", 2, 12);
  AddBox(world, "Overhang", "Ground Building", {0, 3.15f, 1.5f}, {8, 0.3f, 1});
  Load(world);
  Push(kUp);
  Until([&] { return climb()->inPosition; }, 2);
  Seconds(1.5);
  const float hanging = Feet().y;
  EXPECT_LT(hanging, 3.0f) << "under the overhang's underside";
  EXPECT_GT(hanging + 1, 3.0f) << "the next step would strike it";
  Seconds(2);
  EXPECT_NEAR(Feet().y, hanging, 1e-3f) << "no further up";
  EXPECT_TRUE(player->isClimbing);
  EXPECT_TRUE(player->isActive) << "no climb-up";
  EXPECT_EQ(anim->GetCurrentStateInfo(0).name, "Climbing");

  // The climbing animation's event holds it; the next climbing frame plays it on.
  player->StopClimbing();
  EXPECT_EQ(anim->speed, 0);
  Frame();
  EXPECT_FLOAT_EQ(anim->speed, 0.825f);
}

TEST_F(ClimbTest, WallLimitersExistOnlyWhileTheirWallIsClimbed) {
  engine::Json world = ClimbWorld();
  AddWall(world, "Wall", "LOW", 2, 12, {"Limiter A", "Limiter B"});
  for (const char* name : {"Limiter A", "Limiter B"})
    world["objects"].push_back({{"name", name}, {"active", false}});
  Load(world);
  EXPECT_FALSE(Find("Limiter A").activeSelf());

  Push(kUp);
  Until([&] { return player->isClimbing; }, 2);
  EXPECT_TRUE(Find("Limiter A").activeSelf());
  EXPECT_TRUE(Find("Limiter B").activeSelf());

  Seconds(0.5);
  Push(kAway);
  EXPECT_FALSE(Find("Limiter A").activeSelf());
  EXPECT_FALSE(Find("Limiter B").activeSelf());
}

}  // namespace
}  // namespace movement
