/*
 * Runs agents through whole engine frames on a floor with a wall across the origin, and judges
 * them by where they end up. The tests give an agent its orders, advance time, then read its
 * transform, velocity and path back. The transform is shared: the agent writes its movement there,
 * and tests write to it to shove or teleport the agent. Time advances by a fixed stretch, until a
 * condition holds, or by single 1/60 s frames where something must be repeated before each frame.
 */
#include <gtest/gtest.h>

#include "NavWorld.h"
#include "engine/data/SceneLoader.h"

namespace navtest {
namespace {

Vec3 Position(NavMeshAgent& a) {
  return a.transform().position();
}
// Leaves height out, so a goal given at y 0 can be compared with an agent at any height: an offset
// of (3, 9, 4) counts as 5.
float Flat(const Vec3& a, const Vec3& b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

TEST(NavMeshAgent, WalksAroundTheWallToItsDestinationAtAboutItsSpeed) {
  NavWorld world;
  NavMeshAgent& zombie = world.AddAgent({-6, 0, 0});
  zombie.speed = 4;
  // At 40 the agent needs about 4 / 40 = 0.1 s to reach its speed, so the travel time checked at
  // the end is almost purely distance over speed.
  zombie.acceleration = 40;
  const Vec3 goal(6, 0, 0);
  ASSERT_TRUE(zombie.SetDestination(goal));
  float shortest = 0;
  // The same query an outsider would make gives the yardstick: the length of its corner-to-corner
  // legs is what the agent should walk, give or take 1 m.
  NavPath path = world.nav.FindPath({-6, 0, 0}, goal);
  for (size_t i = 1; i < path.corners.size(); ++i)
    shortest += Distance(path.corners[i - 1], path.corners[i]);

  float walked = 0;
  Vec3 last = Position(zombie);
  float seconds = world.RunUntil(
      [&] {
        // The condition also does the measuring. Each call adds the distance since the previous
        // call, so last must be updated before returning.
        Vec3 now = Position(zombie);
        walked += Distance(now, last);
        last = now;
        // Never through the wall.
        if (std::abs(now.x) < 1.2f) {
          // The straight line between start and goal crosses this band at z 0, so only a detour
          // passes. The absolute value leaves open which end of the wall is taken.
          EXPECT_GT(std::abs(now.z), 4.2f) << now.x;
        }
        return Flat(now, goal) < 0.2f;
      },
      20);

  EXPECT_LT(Flat(Position(zombie), goal), 0.2f);
  EXPECT_NEAR(walked, shortest, 1.0f);
  EXPECT_NEAR(seconds, shortest / zombie.speed, 0.8f);
  EXPECT_NEAR(zombie.remainingDistance(), 0, 0.3f);
  // Arriving does not drop the path, so hasPath cannot be used to tell that an agent is still
  // walking.
  EXPECT_TRUE(zombie.hasPath());
}

TEST(NavMeshAgent, ADestinationOffTheMeshKeepsTheOldOne) {
  NavWorld world;
  NavMeshAgent& zombie = world.AddAgent({-6, 0, 6});
  ASSERT_TRUE(zombie.SetDestination({6, 0, 6}));
  world.Run(0.5f);
  // A refused destination returns false and must leave the earlier order running, which the walk
  // to (6, 0, 6) below confirms.
  EXPECT_FALSE(zombie.SetDestination({60, 0, 60}));
  EXPECT_EQ(zombie.destination(), Vec3(6, 0, 6));
  world.RunUntil([&] { return Flat(Position(zombie), {6, 0, 6}) < 0.2f; }, 5);
  EXPECT_LT(Flat(Position(zombie), {6, 0, 6}), 0.2f);
}

TEST(NavMeshAgent, TurnsTowardWhereItWalks) {
  NavWorld world;
  NavMeshAgent& zombie = world.AddAgent({-6, 0, 6});
  zombie.SetDestination({6, 0, 6});  // straight along +X
  world.Run(2);
  // A forward x above 0.95 means facing within about 18 degrees of +X.
  EXPECT_GT(zombie.transform().forward().x, 0.95f);

  // With updateRotation off, the rotation belongs to the caller. The agent walks back along -X,
  // yet must go on facing +Z as the identity rotation set here does.
  zombie.updateRotation = false;
  zombie.transform().SetRotation(Identity());
  zombie.SetDestination({-6, 0, 6});
  world.Run(1);
  EXPECT_GT(zombie.transform().forward().z, 0.99f);
}

TEST(NavMeshAgent, StandsOnTheSurface) {
  NavGeometry g = FloorAndWall();
  // Centred at y 0.15 and 0.3 tall, the box has its top at 0.3. That is under the default
  // agentMaxClimb of 0.4, which the walker below needs to get up.
  g.AddBox(Mat4(1.0f), {-5, 0.15f, -7}, {4, 0.3f, 4});  // a step 0.3 m high
  NavWorld world(g);
  struct Case {
    Vec3 start;
    float y;
  } cases[] = {
      {{-5, 1, -7}, 0.3f},  // dropped above the step
      {{-5, 0, 5}, 0},      // on the floor
      {{0, 2.4f, 0}, 2},    // on the wall's roof
  };
  for (const Case& c : cases) {
    NavMeshAgent& a = world.AddAgent(c.start);
    world.Run(0.1f);
    // 1 cm is a tenth of the default cellHeight, so this asks for the height of the real surface
    // and not the mesh's coarser one.
    EXPECT_NEAR(Position(a).y, c.y, 0.01f) << c.start.x << "," << c.start.z;
  }
  // Walking up onto the step lifts the agent.
  NavMeshAgent& walker = world.AddAgent({-5, 0, -2});
  walker.SetDestination({-5, 0.3f, -7});
  world.RunUntil([&] { return Flat(Position(walker), {-5, 0, -7}) < 0.2f; }, 5);
  EXPECT_NEAR(Position(walker).y, 0.3f, 0.01f);
}

TEST(NavMeshAgent, SpeedZeroStopsIt) {
  NavWorld world;
  NavMeshAgent& zombie = world.AddAgent({-6, 0, 6});
  zombie.SetDestination({6, 0, 6});
  world.Run(1);
  // Makes sure the agent is really moving; otherwise the standstill below would prove nothing.
  ASSERT_GT(glm::length(zombie.velocity()), 3);

  // As a paused zombie does every frame: speed 0 first, then nothing else.
  auto frame = [&] {
    zombie.speed = 0;
    world.engine.Frame(1 / 60.f);
  };
  // The first second lets the agent brake. Only the drift during the second one is measured.
  for (int i = 0; i < 60; ++i) frame();
  Vec3 stoppedAt = Position(zombie);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_LT(Distance(Position(zombie), stoppedAt), 0.01f);
  EXPECT_LT(glm::length(zombie.velocity()), 0.01f);
  EXPECT_TRUE(zombie.hasPath());  // the path is kept for when it may walk again

  // Raising the speed is enough to resume: no new destination is set, so the kept path must carry
  // the agent on.
  zombie.speed = 3.5f;
  world.Run(1);
  EXPECT_GT(Distance(Position(zombie), stoppedAt), 1);
}

TEST(NavMeshAgent, IsStoppedAndStoppingDistanceBrake) {
  NavWorld world;
  NavMeshAgent& a = world.AddAgent({-6, 0, 6});
  a.stoppingDistance = 3;
  a.SetDestination({6, 0, 6});
  world.Run(6);
  // The goal is 12 m away, so stopping 3 m short means 9 m walked, to about x 3.
  EXPECT_NEAR(Flat(Position(a), {6, 0, 6}), 3, 0.1f);

  NavMeshAgent& b = world.AddAgent({-6, 0, -6});
  // Set before the destination, to show that a new order does not release a stopped agent.
  b.isStopped = true;
  b.SetDestination({6, 0, -6});
  world.Run(1);
  EXPECT_LT(Flat(Position(b), {-6, 0, -6}), 0.05f);
}

TEST(NavMeshAgent, SettingTheVelocityOverridesTheSteeringForTheFrame) {
  NavWorld world;
  NavMeshAgent& zombie = world.AddAgent({-6, 0, 6});
  zombie.SetDestination({6, 0, 6});
  world.Run(1);
  const Vec3 at = Position(zombie);

  // An attacking zombie holds still each frame while its path stays.
  for (int i = 0; i < 30; ++i) {
    // Repeated before each frame because an override does not last: once the calls end, steering
    // takes over again, as the end of this test shows.
    zombie.SetVelocity(Vec3(0.0f));
    world.engine.Frame(1 / 60.f);
  }
  EXPECT_LT(Distance(Position(zombie), at), 0.001f);
  EXPECT_EQ(zombie.velocity(), Vec3(0.0f));

  // A sideways velocity moves it sideways, over the surface.
  for (int i = 0; i < 30; ++i) {
    zombie.SetVelocity({0, 0, -2});
    world.engine.Frame(1 / 60.f);
  }
  // 30 frames at -2 m/s last half a second, so z drops by 1 while x stays, although the
  // destination still lies along +X.
  EXPECT_NEAR(Position(zombie).z, at.z - 1, 0.05f);
  EXPECT_NEAR(Position(zombie).x, at.x, 0.05f);

  world.Run(0.5f);  // and then the crowd steers it again
  EXPECT_GT(Position(zombie).x, at.x + 0.5f);
}

TEST(NavMeshAgent, HeldStillItIsStillPushedOutOfTheAgentsItOverlaps) {
  // Striking zombies hold still, yet a ring of them must not close up into one spot.
  struct Case {
    bool holdBoth;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.holdBoth ? "both held" : "one held");
    NavWorld world;
    NavMeshAgent& held = world.AddAgent({-6, 0, 6}, "Held");
    NavMeshAgent& other = world.AddAgent({-4, 0, 6}, "Other");
    // Both agents must have joined the mesh before one is shoved, so that the overlap arises
    // between agents already in place.
    world.engine.Frame(1 / 60.f);
    ASSERT_TRUE(held.isOnNavMesh() && other.isOnNavMesh());
    other.transform().SetPosition({-5.7f, 0, 6});  // shoved into the held one
    const Vec3 start = Position(held);
    for (int i = 0; i < 60; ++i) {
      held.SetVelocity(Vec3(0.0f));
      if (c.holdBoth) other.SetVelocity(Vec3(0.0f));
      world.engine.Frame(1 / 60.f);
    }
    // Started 0.3 m apart, they must end at nearly the sum of their radii; the factor 0.9 leaves
    // some slack.
    EXPECT_GT(Flat(Position(held), Position(other)), 0.9f * (held.radius + other.radius));
    EXPECT_GT(Flat(Position(held), start), 0.1f);
    EXPECT_LT(Position(held).x, start.x);  // away from the other, not anywhere
    // Being pushed apart changes the position but is not reported as velocity, so a held agent
    // still reads as standing still.
    EXPECT_EQ(held.velocity(), Vec3(0.0f));
  }
}

TEST(NavMeshAgent, DisablingRemovesItAndEnablingAddsItWhereItIsNow) {
  NavWorld world;
  NavMeshAgent& zombie = world.AddAgent({-6, 0, 6});
  zombie.SetDestination({6, 0, 6});
  world.Run(0.5f);
  EXPECT_EQ(world.nav.agentCount(), 1);

  zombie.SetEnabled(false);
  // The count drops at once, with no frame in between.
  EXPECT_EQ(world.nav.agentCount(), 0);
  EXPECT_FALSE(zombie.isOnNavMesh());
  const Vec3 left = Position(zombie);
  world.Run(0.5f);
  EXPECT_EQ(Position(zombie), left);

  // Moved while disabled: enabling must take up this position, 12 m in z from where the agent
  // started, and not the one it had when it left.
  zombie.transform().SetPosition({-6, 0, -6});
  zombie.SetEnabled(true);
  EXPECT_EQ(world.nav.agentCount(), 1);
  world.Run(0.1f);
  EXPECT_LT(Flat(Position(zombie), {-6, 0, -6}), 0.5f);
  ASSERT_TRUE(zombie.SetDestination({6, 0, -6}));
  world.Run(1);
  EXPECT_GT(Position(zombie).x, -4);
}

TEST(NavMeshAgent, DestroyingTheObjectOrDeactivatingItRemovesTheAgent) {
  NavWorld world;
  NavMeshAgent& a = world.AddAgent({-6, 0, 6});
  NavMeshAgent& b = world.AddAgent({-6, 0, -6});
  world.Run(0.1f);
  EXPECT_EQ(world.nav.agentCount(), 2);

  Destroy(a.gameObject());
  b.gameObject().SetActive(false);
  // The count is read only after some frames, so the test does not depend on the destroyed object
  // going away at once.
  world.Run(0.1f);
  EXPECT_EQ(world.nav.agentCount(), 0);
  b.gameObject().SetActive(true);
  EXPECT_EQ(world.nav.agentCount(), 1);
}

TEST(NavMeshAgent, FarFromTheMeshItWaitsWithoutMovingUntilWarped) {
  NavWorld world;
  NavMeshAgent& lost = world.AddAgent({100, 0, 100}, "Lost");
  world.Run(0.5f);
  EXPECT_FALSE(lost.isOnNavMesh());
  // The target itself is on the floor; the order is refused because the agent is not.
  EXPECT_FALSE(lost.SetDestination({0, 0, 5}));
  // Must have no effect off the mesh: at 1 m/s the next half second would otherwise move the agent
  // 0.5 m, and the position is compared exactly.
  lost.SetVelocity({1, 0, 0});
  world.Run(0.5f);
  EXPECT_EQ(Position(lost), Vec3(100, 0, 100));
  EXPECT_EQ(lost.velocity(), Vec3(0.0f));
  EXPECT_TRUE(world.engine.log().Contains("'Lost' is not close enough"));

  EXPECT_FALSE(lost.Warp({200, 0, 0}));
  // Succeeds from half a metre above the floor and puts the agent down on it. The warped agent has
  // no path and needs a new destination.
  ASSERT_TRUE(lost.Warp({-6, 0.5f, -6}));
  EXPECT_TRUE(lost.isOnNavMesh());
  EXPECT_NEAR(Position(lost).y, 0, 0.01f);
  EXPECT_FALSE(lost.hasPath());
  ASSERT_TRUE(lost.SetDestination({-6, 0, 6}));
  world.Run(1);
  EXPECT_GT(Position(lost).z, -4);
}

TEST(NavMeshAgent, MovedByOthersItWalksOnFromThere) {
  NavWorld world;
  NavMeshAgent& zombie = world.AddAgent({-6, 0, 6});
  zombie.SetDestination({6, 0, 6});
  world.Run(0.5f);
  // A shove, then a teleport to the other side of the wall.
  zombie.transform().SetPosition(Position(zombie) + Vec3(0, 0, 0.5f));
  world.engine.Frame(1 / 60.f);
  EXPECT_NEAR(Position(zombie).z, 6.5f, 0.1f);
  // No destination is set after this. The old order must be planned anew from here, about 12.2 m
  // from the goal.
  zombie.transform().SetPosition({4, 0, -6});
  world.engine.Frame(1 / 60.f);
  EXPECT_LT(Flat(Position(zombie), {4, 0, -6}), 0.2f);
  world.RunUntil([&] { return Flat(Position(zombie), {6, 0, 6}) < 0.3f; }, 8);
  EXPECT_LT(Flat(Position(zombie), {6, 0, 6}), 0.3f);
}

TEST(NavMeshAgent, APursuedMovingTargetIsReached) {
  NavWorld world;
  NavMeshAgent& zombie = world.AddAgent({-8, 0, 0});
  zombie.speed = 5;
  Vec3 player(8, 0, -8);
  float t = 0;
  world.RunUntil(
      [&] {
        // The player walks along the far side at 2 m/s, behind the wall.
        t += 1 / 60.f;
        // The target covers its 16 m in 8 s and then stands at z 8, leaving up to 7 s to catch it
        // there.
        player = {8, 0, -8 + std::min(16.0f, 2 * t)};
        // A new destination at every check must not keep throwing the agent back to a standstill.
        zombie.SetDestination(player);
        return Flat(Position(zombie), player) < 1;
      },
      15);
  EXPECT_LT(Flat(Position(zombie), player), 1);
}

TEST(NavMeshAgent, AHordeLargerThanTheCrowdGrowsItAndKeepsEveryoneGoing) {
  NavWorld world;
  NavMeshAgent& first = world.AddAgent({-8, 0, -8});
  first.SetDestination({-8, 0, 8});
  world.Run(0.5f);
  const float before = Position(first).z;
  // 20 rows of 15 fill x 2 to 9 and z -9 to 8.1, across the wall from the first agent and out of
  // its way.
  for (int i = 0; i < 300; ++i) world.AddAgent({2 + (i % 15) * 0.5f, 0, -9 + (i / 15) * 0.9f});
  world.Run(0.5f);
  EXPECT_EQ(world.nav.agentCount(), 301);
  EXPECT_TRUE(first.hasPath());
  // More than 1 m in half a second needs over 2 m/s, so the agent must keep walking while the
  // others join.
  EXPECT_GT(Position(first).z, before + 1);
}

TEST(NavMeshAgent, AgentsLoadedWithTheSceneWaitForItsMesh) {
  Engine engine;
  NavMesh& nav = engine.System<NavMesh>();
  nav.Build(FloorAndWall());
  LoadSceneJson(engine, Json::parse(R"({
    "objects": [{"name": "Zombie", "position": [-6, 0, 6],
                 "components": [{"type": "NavMeshAgent", "speed": 2, "angularSpeed": 90,
                                 "acceleration": 20, "stoppingDistance": 0.5, "radius": 0.3,
                                 "height": 1.7, "updateRotation": false}]}]})"),
                "zombie.json");
  auto* zombie = engine.scene().Find("Zombie")->GetComponent<NavMeshAgent>();
  ASSERT_NE(zombie, nullptr);
  EXPECT_FLOAT_EQ(zombie->speed, 2);
  EXPECT_FLOAT_EQ(zombie->angularSpeed, 90);
  EXPECT_FLOAT_EQ(zombie->acceleration, 20);
  EXPECT_FLOAT_EQ(zombie->stoppingDistance, 0.5f);
  EXPECT_FLOAT_EQ(zombie->radius, 0.3f);
  EXPECT_FLOAT_EQ(zombie->height, 1.7f);
  EXPECT_FALSE(zombie->updateRotation);
  // Membership of the mesh is checked only after a frame, while the loaded fields above are read
  // before any frame has run.
  engine.Frame(1 / 60.f);
  EXPECT_TRUE(zombie->isOnNavMesh());
}

}  // namespace
}  // namespace navtest
