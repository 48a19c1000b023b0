// Rays, sphere casts and overlap spheres against colliders laid out along +Z.

#include <algorithm>
#include <utility>
#include <vector>

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

using QueryTest = PhysicsTest;

// A mask holds one bit per layer, so 1 << 6 lets the ray see layer 6 alone. The wall's near face
// at z 2.5 stands before the zombie's at 5.5: a ray that took the nearest collider first and
// checked its layer afterwards would report nothing for that mask instead of the zombie.
TEST_F(QueryTest, RayHitsOnlyTheLayersInItsMask) {
  Box("Wall", {0, 0, 3});                // layer 0, the nearer one
  Box("Zombie", {0, 0, 6}, Vec3(1), 6);  // the enemy layer
  struct Case {
    int mask;
    const char* expected;  // nullptr: no hit
  } cases[] = {{Physics::kAllLayers, "Wall"},
               {1 << 0, "Wall"},
               {1 << 6, "Zombie"},
               {1 << 3, nullptr},
               {(1 << 6) | (1 << 3), "Zombie"}};
  for (const Case& c : cases) {
    RaycastHit hit;
    bool struck = Physics::Raycast(Vec3(0), vec3::forward, hit, 100, c.mask);
    // This has to be an ASSERT, since the name is compared through hit.collider, which is read
    // only after a hit.
    ASSERT_EQ(struck, c.expected != nullptr) << "mask " << c.mask;
    if (struck) {
      EXPECT_EQ(hit.collider->name(), c.expected) << "mask " << c.mask;
    }
  }
}

// A cart of two parts, its crate on layer 0 and its driver on the enemy layer, before a wall on
// layer 3: each query sees the parts on its layers, and passes the cart where it has none.
TEST_F(QueryTest, QueriesSeeTheBodysPartsOnTheirLayersOnly) {
  // The crate spans z 2.5 to 3.5 and hides the driver, whose sphere spans 3.3 to 3.7; the wall
  // begins at 7.5. Each mask must therefore find its part behind nearer shapes that it leaves out,
  // even where they belong to the same body.
  GameObject& cart = Object("Cart", {0, 0, 3});
  cart.AddComponent<Rigidbody>()->isKinematic = true;
  auto* crate = cart.AddComponent<BoxCollider>();
  GameObject& driver = Object("Driver", {0, 0, 0.5f}, 6);
  // With false the driver keeps its local values, so (0, 0, 0.5) now counts from the cart and puts
  // it at world z 3.5.
  driver.transform().SetParent(&cart.transform(), false);
  driver.AddComponent<SphereCollider>()->radius = 0.2f;
  Box("Wall", {0, 0, 8}, Vec3(1), 3);
  // A frame runs before the queries so that the driver's new parent is taken up and it counts as a
  // part of the cart's body.
  Frames(1);
  ASSERT_EQ(crate->attachedRigidbody(), cart.GetComponent<Rigidbody>());
  struct Case {
    int mask;
    const char* expected;  // nullptr: nothing
  } cases[] = {{Physics::kAllLayers, "Cart"},
               {1 << 0, "Cart"},
               {1 << 6, "Driver"},
               {1 << 3, "Wall"},
               {1 << 5, nullptr},
               {(1 << 6) | (1 << 3), "Driver"}};
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool struck = Physics::Raycast(Vec3(0), vec3::forward, hit, 100, c.mask);
    ASSERT_EQ(struck, c.expected != nullptr) << "mask " << c.mask;
    if (struck) {
      EXPECT_EQ(hit.collider->name(), c.expected) << "mask " << c.mask;
    }
    // The thin sphere must find the same parts as the ray, so both kinds of query are held to one
    // table.
    const bool swept = Physics::SphereCast(Vec3(0), 0.1f, vec3::forward, hit, 100, c.mask);
    ASSERT_EQ(swept, c.expected != nullptr) << "mask " << c.mask;
    if (swept) {
      EXPECT_EQ(hit.collider->name(), c.expected) << "mask " << c.mask;
    }
  }
  // Its driver moved to the wall's layer, the cart is seen on that layer and no more on 6.
  driver.layer = 3;
  // The layer is a plain field, and the change reaches the queries with the next step. After it
  // the driver, at z 3.3, is nearer than the wall on the same layer, so the mask 1 << 3 that found
  // the wall before now finds the driver.
  Frames(1);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Vec3(0), vec3::forward, hit, 100, 1 << 6));
  ASSERT_TRUE(Physics::Raycast(Vec3(0), vec3::forward, hit, 100, 1 << 3));
  EXPECT_EQ(hit.collider->name(), "Driver");
}

// The near face of the unit box is at z 5 - 0.5 = 4.5. The direction has length 2, so a distance
// counted in lengths of the direction would read 2.25; the expected 4.5 shows that it is in world
// units.
TEST_F(QueryTest, RayReportsPointNormalDistanceAndObject) {
  BoxCollider& wall = Box("Wall", {0, 1, 5});
  Rigidbody& body = Body(wall);
  body.isKinematic = true;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 2}, hit));  // the direction need not be unit
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit.collider, &wall);
  EXPECT_EQ(hit.rigidbody(), &body);
  // Body and collider share one object here, so the hit's transform is the wall's own. Where the
  // collider sits on a child of the body, it is the body's transform, as
  // LayerAndParentChangesAreTakenUpAtTheNextStep checks.
  EXPECT_EQ(&hit.transform(), &wall.transform());
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, vec3::forward, hit, 4.4f)) << "too short to reach";
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, Vec3(0), hit)) << "no direction, no ray";
}

// The trigger stands before the wall, so the same ray tells both settings apart: by default it
// stops at the pickup, and with the last argument false it goes on to the wall behind. The overlap
// queries take the same flag.
TEST_F(QueryTest, TriggersAreHitByDefaultAndSkippedOnRequest) {
  Box("Pickup", {0, 0, 2}).isTrigger = true;
  Box("Wall", {0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0), vec3::forward, hit));
  EXPECT_EQ(hit.collider->name(), "Pickup");
  // The reach and the mask are spelled out with wide open values because the trigger flag comes
  // after them.
  ASSERT_TRUE(Physics::Raycast(Vec3(0), vec3::forward, hit, INFINITY, Physics::kAllLayers, false));
  EXPECT_EQ(hit.collider->name(), "Wall");
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 2}, 0.2f).size(), 1u);
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 2}, 0.2f, Physics::kAllLayers, false).empty());
}

// The boxes and the ball are created out of order, Far first, so a result in order of creation
// would fail. Beside spans x 2.5 to 3.5 and stays clear of the ray along x 0, which leaves three
// hits.
TEST_F(QueryTest, RaycastAllReturnsEachColliderOnceNearestFirst) {
  Box("Far", {0, 0, 9});
  Box("Near", {0, 0, 2});
  Ball("Middle", {0, 0, 5});
  Box("Beside", {3, 0, 5});
  auto hits = Physics::RaycastAll(Vec3(0), vec3::forward, 20);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->name(), "Near");
  EXPECT_EQ(hits[1].collider->name(), "Middle");
  EXPECT_EQ(hits[2].collider->name(), "Far");
  EXPECT_NEAR(hits[0].distance, 1.5f, 1e-3f);
  EXPECT_NEAR(hits[1].distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hits[2].distance, 8.5f, 1e-3f);
  EXPECT_EQ(Physics::RaycastAll(Vec3(0), vec3::forward, 20, 1 << 5).size(), 0u);
}

// The capsule spans y 0 to 2 and the ground's top face is at -1 + 0.5 = -0.5. From y 0.5 the ray
// starts inside the capsule, must not report it on the way out, and meets the ground after 1 m.
TEST_F(QueryTest, RayStartingInsideAColliderPassesOutOfIt) {
  // A player's capsule around the ray's origin, as when it looks down from inside itself.
  auto* capsule = Object("Player", {0, 1, 0}).AddComponent<CapsuleCollider>();
  Box("Ground", {0, -1, 0}, {4, 1, 4});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, vec3::down, hit, 5));
  EXPECT_EQ(hit.collider->name(), "Ground");
  EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, vec3::down, hit, 10));
  EXPECT_EQ(hit.collider, capsule) << "from outside the capsule is hit";
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
}

// Ground checks start at the feet, where rounding or a slight sinking can put the origin on or
// just under the surface. The table fixes the tolerance: 5 mm under the top face still counts as a
// hit at distance 0, while 3 cm under it does not. The capsule touches or holds the origin in the
// cases near the feet and must not be reported there.
TEST_F(QueryTest, RayFromTheFeetSeesTheGroundButNotItsOwnCapsule) {
  // Feet on the ground at y 0: the capsule's lowest point, and the ground's top face.
  auto* capsule = Object("Player", {0, 1, 0}).AddComponent<CapsuleCollider>();
  BoxCollider& ground = Floor();
  struct Case {
    const char* what;
    Vec3 origin, direction;
    Collider* expected;
    float distance;
  } cases[] = {
      {"down from the feet", {0, 0, 0}, vec3::down, &ground, 0},
      {"down from feet sunk 5 mm", {0, -0.005f, 0}, vec3::down, &ground, 0},
      {"down from 2 cm up", {0, 0.02f, 0}, vec3::down, &ground, 0.02f},
      {"along the ground from the feet", {0, 0, 0}, vec3::forward, nullptr, 0},
      {"down from 3 cm deep", {0, -0.03f, 0}, vec3::down, nullptr, 0},
      {"down from 1 mm above", {0, 0.001f, 0}, vec3::down, &ground, 0.001f},
      {"at the capsule from beside", {2, 1, 0}, vec3::left, capsule, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    // The reach follows the case: 0.1 m for a ray at the feet, which keeps it as short as a ground
    // check, and 0.1 + 2 * 1.5 = 3.1 m for the one from beside.
    bool struck = Physics::Raycast(c.origin, c.direction, hit, 0.1f + c.distance * 2);
    // The name goes into the message only after a hit, because hit.collider has nothing to point
    // at otherwise.
    ASSERT_EQ(struck, c.expected != nullptr) << (struck ? hit.collider->name() : "");
    if (!struck) continue;
    EXPECT_EQ(hit.collider, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  }
}

TEST_F(QueryTest, SphereCastHitsWhatARayWouldPassBy) {
  Box("Post", {0.8f, 0, 5}, {0.2f, 4, 0.2f});
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Vec3(0), vec3::forward, hit, 10));
  ASSERT_TRUE(Physics::SphereCast(Vec3(0), 0.75f, vec3::forward, hit, 10));
  EXPECT_EQ(hit.collider->name(), "Post");
  // The ball's edge meets the post's near corner line at x 0.7: its centre has gone
  // 4.9 - sqrt(0.75² - 0.7²) along z.
  EXPECT_NEAR(hit.distance, 4.9f - std::sqrt(0.75f * 0.75f - 0.7f * 0.7f), 0.05f);
  EXPECT_NEAR(hit.point.x, 0.7f, 0.05f);
  EXPECT_NEAR(hit.point.z, 4.9f, 0.05f);
  EXPECT_FALSE(Physics::SphereCast(Vec3(0), 0.75f, vec3::forward, hit, 10, 1 << 6));
  // The centre travels about 4.9 - 0.27 = 4.63 before contact, so a cast of 4 ends short of the
  // post.
  EXPECT_FALSE(Physics::SphereCast(Vec3(0), 0.75f, vec3::forward, hit, 4)) << "too short";
}

// The ball starts wholly inside the box around it, which spans -1 to 1. The distance is the way
// its centre goes: the face ahead is at z 5.5, and less the radius of 0.5 that leaves 5.0.
TEST_F(QueryTest, SphereCastIgnoresWhatItStartsIn) {
  Box("Around", Vec3(0), Vec3(2));
  Box("Ahead", {0, 0, 6});
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast(Vec3(0), 0.5f, vec3::forward, hit, 10));
  EXPECT_EQ(hit.collider->name(), "Ahead");
  EXPECT_NEAR(hit.distance, 5.0f, 0.02f);
}

// The radii step past one surface after another, at 1, 1.414 and 2.1. The crate's centre is 2
// away, yet a radius of 1.05 finds it, so a test by centres would fail at once. The rock is also
// just 1 away, but on layer 0, and shows up only when the mask is left at its default.
TEST_F(QueryTest, OverlapSphereFindsShapesByTheirSurfaceNotTheirCentre) {
  Box("Crate", {2, 0, 0}, Vec3(2), 6);         // near face at x 1
  Ball("Barrel", {0, 0, 2.6f}, 0.5f, 6);       // nearest point at 2.1
  Box("Corner", {1.5f, 0, 1.5f}, Vec3(1), 6);  // nearest corner at (1, 0, 1): 1.414 away
  Box("Rock", {-1.5f, 0, 0}, Vec3(1), 0);
  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->name());
    // Sorting makes the comparison independent of the order in which the overlap returns its
    // colliders.
    std::sort(out.begin(), out.end());
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0), 1.05f, 1 << 6)), V{"Crate"});
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0), 1.45f, 1 << 6)), (V{"Corner", "Crate"}));
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0), 2.15f, 1 << 6)),
            (V{"Barrel", "Corner", "Crate"}));
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0), 2.15f)),
            (V{"Barrel", "Corner", "Crate", "Rock"}));
  // The small sphere lies wholly inside the crate and touches no face, so a test against the
  // surface alone would miss it.
  EXPECT_EQ(names(Physics::OverlapSphere({2, 0, 0}, 0.1f)), V{"Crate"}) << "inside counts";
}

// The scale of 3 acts on the centre offset as well as on the size: the middle goes to 10 - 3 * 1 =
// 7 and the half length becomes 1.5, so the near face is at 5.5. An offset left unscaled would put
// that face at 7.5.
TEST_F(QueryTest, ScaleCentreAndTurnShapeTheCollider) {
  BoxCollider& box = Box("Slab", {0, 0, 10});
  box.center = {0, 0, -1};  // in the object's own axes, before its scale
  box.transform().SetLocalScale({1, 1, 3});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0), vec3::forward, hit));
  EXPECT_NEAR(hit.distance, 10 - 3 - 1.5f, 1e-3f);
  EXPECT_NEAR(box.bounds().center.z, 7.0f, 0.05f);
  EXPECT_NEAR(box.bounds().extents.z, 1.5f, 0.05f);
  EXPECT_NEAR(box.ClosestPoint({0, 0, 0}).z, 5.5f, 1e-3f);

  // Turned a quarter about Y, its length lies along X; the queries see it after a step.
  box.transform().SetLocalRotation(Euler(0, 90, 0));
  Frames(2);
  // Its centre swings to x -3, so the slab spans x -4.5 to -1.5.
  ASSERT_TRUE(Physics::Raycast({-10, 0, 10}, vec3::right, hit));
  // The ray starts at x -10 and the slab's near end is at -4.5, which leaves 5.5.
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
}

// No frame runs in this test, so ClosestPoint and bounds have to answer for the shapes as they
// were just set up, turn and measures included. A point outside is drawn to the surface, and one
// inside the ball comes back unchanged.
TEST_F(QueryTest, ClosestPointLiesOnEachShape) {
  SphereCollider& ball = Ball("Ball", {0, 0, 0}, 1);
  auto* pill = Object("Pill", {10, 0, 0}).AddComponent<CapsuleCollider>();
  pill->direction = 0;  // lying along X: caps at x 9 and 11 reach 8.5 and 11.5
  pill->radius = 0.5f;
  // The height counts the round caps: 3 in all, of which the straight middle is 3 - 2 * 0.5 = 2.
  pill->height = 3;
  BoxCollider& crate = Box("Crate", {0, 0, 10}, {2, 2, 2});
  // A side of 2 turned by 45 degrees points an edge at the origin, half a diagonal or sqrt(2) =
  // 1.414 from the centre, so the nearest z is about 8.586.
  crate.transform().SetLocalRotation(Euler(0, 45, 0));
  struct Case {
    Collider* shape;
    Vec3 from, expected;
  } cases[] = {
      {&ball, {3, 0, 0}, {1, 0, 0}},
      {&ball, {0.2f, 0.1f, 0}, {0.2f, 0.1f, 0}},  // inside: the point itself
      {pill, {10.5f, 3, 0}, {10.5f, 0.5f, 0}},
      {pill, {14, 0, 0}, {11.5f, 0, 0}},
      {&crate, {0, 0, 0}, {0, 0, 10 - std::sqrt(2.0f)}},  // the turned crate's near edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape->name());
    Vec3 p = c.shape->ClosestPoint(c.from);
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(p.z, c.expected.z, 1e-3f);
  }
  // The bounds get a wider tolerance than the closest points: 0.05 against 0.001.
  Aabb box = pill->bounds();
  EXPECT_NEAR(box.min().x, 8.5f, 0.05f);
  EXPECT_NEAR(box.max().y, 0.5f, 0.05f);
}

TEST_F(QueryTest, MeshColliderIsHitOnItsTriangles) {
  auto* ground = Object("Ground", {0, 1, 0}).AddComponent<MeshCollider>();
  ground->SetPlane(4);
  ground->transform().SetLocalScale({2, 1, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3.5f, 5, 0}, vec3::down, hit));
  EXPECT_EQ(hit.collider, ground);
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
  // Only the size of the normal's y is checked, so the test holds whichever side of the triangle
  // the normal is taken from.
  EXPECT_NEAR(std::abs(hit.normal.y), 1.0f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({4.5f, 5, 0}, vec3::down, hit)) << "past the scaled edge";
  // The surface is at y 1: a sphere centred 0.4 above it with radius 0.5 touches, and one centred
  // 0.6 above does not.
  EXPECT_EQ(Physics::OverlapSphere({0, 1.4f, 0}, 0.5f).size(), 1u);
  EXPECT_TRUE(Physics::OverlapSphere({0, 1.6f, 0}, 0.5f).empty());
}

// Three vertices allow the indices 0 to 2, so the 7 at position 2 would read past the end. The
// whole mesh is refused with a message that names the object, and a later good mesh on the same
// collider gives it a shape again.
TEST_F(QueryTest, BrokenMeshIsReportedAndLeftWithoutShape) {
  auto* broken = Object("Ruin", Vec3(0)).AddComponent<MeshCollider>();
  broken->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7});
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0.2f, 1, 0.2f}, vec3::down, hit));
  EXPECT_TRUE(
      engine.log().Contains("MeshCollider on 'Ruin': index 2 is 7, outside the 3 vertices"));
  broken->SetMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2});  // mended
  Frames(2);
  // The point (0.2, 0.2) lies inside the triangle because its x and z add up to less than 1, so
  // the ray that missed before now has to hit.
  EXPECT_TRUE(Physics::Raycast({0.2f, 1, 0.2f}, vec3::down, hit));
}

TEST_F(QueryTest, LayerAndParentChangesAreTakenUpAtTheNextStep) {
  BoxCollider& crate = Box("Crate", {0, 0, 3});
  RaycastHit hit;
  // This first query shows that the crate was known on layer 0, so the change below is a real move
  // from one layer to another.
  ASSERT_TRUE(Physics::Raycast(Vec3(0), vec3::forward, hit, 10, 1 << 0));
  crate.gameObject().layer = 6;
  Frames(2);
  EXPECT_FALSE(Physics::Raycast(Vec3(0), vec3::forward, hit, 10, 1 << 0));
  EXPECT_TRUE(Physics::Raycast(Vec3(0), vec3::forward, hit, 10, 1 << 6));

  // Put in a cart that has a body, it becomes a part of the cart.
  GameObject& cart = Object("Cart", {5, 0, 0});
  auto* body = cart.AddComponent<Rigidbody>();
  body->isKinematic = true;
  // Without the second argument the crate keeps its place in the world, (0, 0, 3), though the cart
  // stands at x 5. Had it kept its local values it would be at (5, 0, 3), off the ray's path.
  crate.transform().SetParent(&cart.transform());
  Frames(2);
  EXPECT_EQ(crate.attachedRigidbody(), body);
  cart.transform().SetLocalPosition({5, 0, 2});
  Frames(2);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, vec3::forward, hit, 10, 1 << 6));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << "carried 2 further along";
  // The crate is a child with no body of its own, so the hit's transform is that of the cart that
  // carries the body.
  EXPECT_EQ(&hit.transform(), &cart.transform());
}

// A static box at local (0, 0, 5) under Parent under Grand, and a box at local (0, 0, 2) on a
// kinematic cart: whatever moves along the way, the next step puts the shape where it now is.
TEST_F(QueryTest, EveryMoveAlongTheTransformsAboveAColliderIsTakenUp) {
  struct Chain {
    Transform *grand, *parent, *cart, *arm;
    BoxCollider *box, *part;
    Transform* other;
  };
  // Both centres are given for each case, so a change in one tree must also leave the shape in the
  // other where it was. The changes are plain functions that get the chain as an argument, because
  // the table is written before the objects exist.
  struct Case {
    const char* name;
    void (*change)(Chain&);
    Vec3 box, part;  // where each shape's centre is then
  } cases[] = {
      {"nothing", [](Chain&) {}, {0, 0, 5}, {20, 0, 2}},
      {"grandparent moved",
       [](Chain& c) {
         c.grand->SetLocalPosition({3, 0, 0});
       },
       {3, 0, 5},
       {20, 0, 2}},
      {"parent turned",
       [](Chain& c) { c.parent->SetLocalRotation(Euler(0, 90, 0)); },
       {5, 0, 0},
       {20, 0, 2}},
      {"grandparent scaled",
       [](Chain& c) { c.grand->SetLocalScale(Vec3(2)); },
       {0, 0, 10},
       {20, 0, 2}},
      {"parent put under another",
       [](Chain& c) { c.parent->SetParent(c.other, false); },
       {0, 4, 5},
       {20, 0, 2}},
      {"centre moved",
       [](Chain& c) {
         c.box->center = {0, 1, 0};
       },
       {0, 1, 5},
       {20, 0, 2}},
      {"cart gone far",
       [](Chain& c) {
         c.cart->SetLocalPosition({5000, 0, 0});
       },
       {0, 0, 5},
       {5000, 0, 2}},
      {"cart turned",
       [](Chain& c) { c.cart->SetLocalRotation(Euler(0, 90, 0)); },
       {0, 0, 5},
       {22, 0, 0}},
      {"cart scaled", [](Chain& c) { c.cart->SetLocalScale(Vec3(2)); }, {0, 0, 5}, {20, 0, 4}},
      {"part moved on the cart",
       [](Chain& c) {
         c.arm->SetLocalPosition({1, 0, 2});
       },
       {0, 0, 5},
       {21, 0, 2}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Chain c{};
    c.grand = &Object("Grand", Vec3(0)).transform();
    c.other = &Object("Other", {0, 4, 0}).transform();
    c.parent = &scene().CreateObject("Parent", c.grand).transform();
    c.box = scene().CreateObject("Box", c.parent).AddComponent<BoxCollider>();
    c.box->transform().SetLocalPosition({0, 0, 5});
    c.cart = &Object("Cart", {20, 0, 0}).transform();
    c.cart->gameObject().AddComponent<Rigidbody>()->isKinematic = true;
    c.part = scene().CreateObject("Arm", c.cart).AddComponent<BoxCollider>();
    c.arm = &c.part->transform();
    c.arm->SetLocalPosition({0, 0, 2});
    // The shapes first settle in their starting places, so the change that follows is a change to
    // something known and not part of the first setup.
    Frames(2);
    k.change(c);
    Frames(2);
    for (auto [shape, at] : {std::pair{c.box, k.box}, std::pair{c.part, k.part}}) {
      // The probe is small: a unit box whose centre is more than 0.6 off along an axis does not
      // touch it, so a shape left a metre behind is not found.
      std::vector<Collider*> found = Physics::OverlapSphere(at, 0.1f);
      EXPECT_NE(std::find(found.begin(), found.end(), shape), found.end())
          << shape->name() << " not at " << at.x << " " << at.y << " " << at.z;
    }
    // Parent hangs under Grand, or under Other in the case that moves it there, so both roots go
    // along with the cart. The frame lets this take effect before the next case builds its own
    // chain.
    for (Transform* t : {c.grand, c.other, c.cart}) Destroy(t->gameObject());
    Frames(1);
  }
}

// A step looks again only at colliders whose transforms or parents changed since the last:
// moves one after another, each a step apart, are each followed by both colliders on a
// transform, whatever moved before.
TEST_F(QueryTest, MovesAStepApartAreEachTakenUp) {
  struct Tree {
    Transform *grand, *parent, *lamp, *box, *other;
  } tree{};
  tree.grand = &Object("Grand", Vec3(0)).transform();
  tree.other = &Object("Other", {0, 4, 0}).transform();
  tree.parent = &scene().CreateObject("Parent", tree.grand).transform();
  tree.lamp = &scene().CreateObject("Lamp", tree.grand).transform();  // no collider of its own
  GameObject& crate = scene().CreateObject("Crate", tree.parent);
  tree.box = &crate.transform();
  tree.box->SetLocalPosition({0, 0, 5});
  Collider* shapes[] = {crate.AddComponent<BoxCollider>(), crate.AddComponent<SphereCollider>()};
  // The moves build on one another, so their order matters. Placed at (2, 2, 2) under a parent at
  // (0, 1, 0), the crate has the local place (2, 1, 2); with the parent then under Other at y 4 it
  // stands at y 4 + 1 + 1 = 6.
  struct Move {
    const char* what;
    void (*change)(Tree&);
    Vec3 at;  // where both shapes are then
  } moves[] = {
      {"grandparent moved",
       [](Tree& s) {
         s.grand->SetLocalPosition({3, 0, 0});
       },
       {3, 0, 5}},
      {"grandparent moved again",
       [](Tree& s) {
         s.grand->SetLocalPosition({6, 0, 0});
       },
       {6, 0, 5}},
      {"parent moved",
       [](Tree& s) {
         s.parent->SetLocalPosition({0, 1, 0});
       },
       {6, 1, 5}},
      {"lamp, then grandparent moved",
       [](Tree& s) {
         // The lamp moves first, with no collider on it or below it, and must not keep the
         // grandparent's move in the same step from being seen.
         s.lamp->SetLocalPosition({9, 9, 9});
         s.grand->SetLocalPosition(Vec3(0));
       },
       {0, 1, 5}},
      {"crate placed in the world",
       [](Tree& s) {
         s.box->SetPosition({2, 2, 2});
       },
       {2, 2, 2}},
      {"parent put under another, keeping its local values",
       [](Tree& s) { s.parent->SetParent(s.other, false); },
       {2, 6, 2}},
      {"grandparent moved, no longer above",
       [](Tree& s) {
         // The parent now hangs under Other, so this move must leave the shapes alone; a link kept
         // to the old ancestor would carry them to x 5.
         s.grand->SetLocalPosition({3, 0, 0});
       },
       {2, 6, 2}},
      {"new parent turned half round",
       [](Tree& s) { s.other->SetLocalRotation(Euler(0, 180, 0)); },
       {-2, 6, -2}},
  };
  Frames(2);
  Vec3 before = {0, 0, 5};
  for (const Move& m : moves) {
    SCOPED_TRACE(m.what);
    m.change(tree);
    Frames(2);
    std::vector<Collider*> found = Physics::OverlapSphere(m.at, 0.1f);
    for (Collider* shape : shapes)
      EXPECT_NE(std::find(found.begin(), found.end(), shape), found.end())
          << shape->name() << " not at " << m.at.x << " " << m.at.y << " " << m.at.z;
    // Where a move leaves the shapes in place, they are rightly still found there, so the check
    // for leftovers is skipped.
    if (before != m.at) {
      found = Physics::OverlapSphere(before, 0.1f);
      EXPECT_TRUE(found.empty()) << "left behind";
    }
    before = m.at;
  }
}

// A part that its body only carried along is not looked at again; what changes later, on
// the part, on the body or when the body goes, is still taken up from where it all is.
TEST_F(QueryTest, APartCarriedAlongStillFollowsWhatChangesLater) {
  GameObject& cart = Object("Cart", {20, 0, 0});
  auto* body = cart.AddComponent<Rigidbody>();
  body->isKinematic = true;
  BoxCollider* arm = scene().CreateObject("Arm", &cart.transform()).AddComponent<BoxCollider>();
  arm->transform().SetLocalPosition({0, 0, 2});
  // These moves also add up. With the arm at local (1, 0, 2) and the cart at (25, 0, 3) scaled by
  // 2, the arm is at (25 + 2, 0, 3 + 4) = (27, 0, 7), and the half turn at the end takes it from
  // (2, 0, 7) to (-2, 0, 3 - 4).
  struct Move {
    const char* what;
    void (*change)(Transform& cart, Transform& arm, Rigidbody& body);
    Vec3 at;  // where the arm's centre is then
  } moves[] = {
      {"cart moved",
       [](Transform& c, Transform&, Rigidbody&) {
         c.SetLocalPosition({20, 0, 3});
       },
       {20, 0, 5}},
      {"cart moved again",
       [](Transform& c, Transform&, Rigidbody&) {
         c.SetLocalPosition({25, 0, 3});
       },
       {25, 0, 5}},
      {"arm moved on the cart",
       [](Transform&, Transform& a, Rigidbody&) {
         a.SetLocalPosition({1, 0, 2});
       },
       {26, 0, 5}},
      {"cart scaled",
       [](Transform& c, Transform&, Rigidbody&) { c.SetLocalScale(Vec3(2)); },
       {27, 0, 7}},
      {"cart's body switched off",
       [](Transform&, Transform&, Rigidbody& b) { b.SetEnabled(false); },
       {27, 0, 7}},
      {"cart moved without its body",
       [](Transform& c, Transform&, Rigidbody&) {
         // With the body off nothing carries the arm, so its collider has to follow the transform
         // by itself, from the place where the body last left it.
         c.SetLocalPosition({0, 0, 3});
       },
       {2, 0, 7}},
      {"cart's body back on",
       [](Transform&, Transform&, Rigidbody& b) { b.SetEnabled(true); },
       {2, 0, 7}},
      {"cart turned half round",
       [](Transform& c, Transform&, Rigidbody&) { c.SetLocalRotation(Euler(0, 180, 0)); },
       {-2, 0, -1}},
  };
  Frames(2);
  for (const Move& m : moves) {
    SCOPED_TRACE(m.what);
    m.change(cart.transform(), arm->transform(), *body);
    Frames(2);
    std::vector<Collider*> found = Physics::OverlapSphere(m.at, 0.1f);
    EXPECT_NE(std::find(found.begin(), found.end(), arm), found.end())
        << "not at " << m.at.x << " " << m.at.y << " " << m.at.z;
    // A disabled body counts as none: the arm loses it while it is off and gets the same one back
    // afterwards.
    EXPECT_EQ(arm->attachedRigidbody(), body->enabled() ? body : nullptr);
  }
}

// Switching the collider or its object off and on shows in the very next query, with no frame
// between. Destroying the object is given a frame to take effect.
TEST_F(QueryTest, DisabledAndDestroyedCollidersAreNotThere) {
  BoxCollider& box = Box("Door", {0, 0, 3});
  RaycastHit hit;
  box.SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(Vec3(0), vec3::forward, hit));
  box.SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast(Vec3(0), vec3::forward, hit));
  box.gameObject().SetActive(false);
  EXPECT_FALSE(Physics::Raycast(Vec3(0), vec3::forward, hit));
  box.gameObject().SetActive(true);
  Destroy(box.gameObject());
  Frames(1);
  EXPECT_FALSE(Physics::Raycast(Vec3(0), vec3::forward, hit));
}

}  // namespace
}  // namespace engine::testing
