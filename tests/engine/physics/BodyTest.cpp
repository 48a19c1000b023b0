// Rigid bodies: gravity, kinematic moves, frozen axes, forces and impulses, authoring.

#include <functional>

#include "PhysicsFixture.h"

#include "engine/data/SceneLoader.h"

namespace engine::testing {
namespace {

using BodyTest = PhysicsTest;

// The second ball is the control: same height and same time, but no gravity, so it must not move
// at all. Speed is stepped before position, so the fall is a little longer than the formula gives:
// 9.81 × 0.02² × (50 × 51 / 2) = 5.00 m instead of 4.905 m. That is why the height has 0.15 of
// slack.
TEST_F(BodyTest, GravityPullsDynamicBodiesAndTheirTransformsFollow) {
  Rigidbody& falling = Body(Ball("Falling", {0, 10, 0}));
  Rigidbody& floating = Body(Ball("Floating", {5, 10, 0}));
  floating.useGravity = false;
  Seconds(1);
  // 50 steps of 0.02 s: y = 10 - 9.81 × t², within the step's rounding.
  EXPECT_NEAR(falling.transform().position().y, 10 - 0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(falling.velocity().y, -9.81f, 0.05f);
  EXPECT_FLOAT_EQ(floating.transform().position().y, 10);
}

TEST_F(BodyTest, KinematicBodyGoesWhereItsTransformIsPut) {
  SphereCollider& ball = Ball("Lift", {0, 2, 0});
  Rigidbody& lift = Body(ball);
  lift.isKinematic = true;
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(lift.transform().position().y, 2) << "no gravity for kinematic bodies";

  ball.transform().SetLocalPosition({0, 2, 6});
  // Two frames, because a single one of 1/60 s is shorter than a step of 0.02 s and might pass
  // without one.
  Frames(2);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 2, 0}, vec3::forward, hit));
  EXPECT_EQ(hit.collider, &ball);
  // The ray meets the near side of the ball: centre at z 6 less the radius of 0.5. A collider left
  // behind at z 0 would give another distance.
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
  EXPECT_FLOAT_EQ(lift.position().z, 6);
}

TEST_F(BodyTest, MovingADynamicBodysTransformTeleportsIt) {
  Rigidbody& body = Body(Ball("Ball", {0, 10, 0}));
  Seconds(0.5f);
  // Kept to show that the teleport changes the place but not the motion: one more step of gravity
  // must make the speed slightly more negative, not start it again from zero.
  float speed = body.velocity().y;
  body.transform().SetLocalPosition({5, 20, 0});
  engine.Frame(0.02f);  // the next step takes it up
  EXPECT_NEAR(body.position().x, 5, 1e-4f);
  // The step that takes up the new place also moves the body on, at about 5 m/s × 0.02 s = 0.1 m,
  // hence the slack of 0.2.
  EXPECT_NEAR(body.position().y, 20, 0.2f);
  EXPECT_LT(body.velocity().y, speed) << "keeps falling, a little faster";
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({5, 30, 0}, vec3::down, hit));
  EXPECT_EQ(hit.rigidbody(), &body);
}

// Put somewhere by its transform, even after lying still long enough to sleep, a body meets
// what stands there at the very next step.
TEST_F(BodyTest, ABodyPutSomewhereByItsTransformMeetsWhatIsThereAtTheNextStep) {
  // One way of putting a mover into a target. The text in heard is what the target's Recorder must
  // have written exactly once after a single step.
  struct Case {
    const char* what;
    bool kinematic;
    bool intoTrigger;
    const char* heard;
  };
  const Case cases[] = {
      {"dynamic into a trigger", false, true, "trigger enter Mover"},
      {"kinematic into a trigger", true, true, "trigger enter Mover"},
      {"dynamic into a body", false, false, "enter Mover"},
      {"kinematic into a body", true, false, "enter Mover"},
  };
  std::vector<Recorder*> seen;
  std::vector<Transform*> movers;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // The cases share one world and one timeline, 20 m apart along x, so that no mover can touch
    // the target of another case.
    const float x = 20.0f * float(i);
    BoxCollider& target = Box("Target", {x, 0, 10});
    if (c.intoTrigger) {
      target.isTrigger = true;
    } else {
      // A target that is no trigger gets a body of its own, since a kinematic mover reports no
      // collision with a static collider. Without gravity it stays where the mover will be put.
      Body(target).useGravity = false;
    }
    seen.push_back(target.gameObject().AddComponent<Recorder>());
    SphereCollider& ball = Ball("Mover", {x, 0, 0});
    Rigidbody& mover = Body(ball);
    mover.useGravity = false;
    mover.isKinematic = c.kinematic;
    movers.push_back(&ball.transform());
  }
  Seconds(3);  // still for longer than a body takes to fall asleep
  // Only z changes, from 0 to 10, which puts the movers right at the centres of their targets.
  // Nothing but the transform is touched, so it is the transform change that has to bring the
  // resting bodies back into play.
  for (Transform* t : movers) t->SetLocalPosition({t->localPosition().x, t->localPosition().y, 10});
  engine.Frame(0.02f);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(seen[i]->Count(cases[i].heard), 1);
  }
}

TEST_F(BodyTest, KinematicMovePushesADynamicBodyAside) {
  Floor();
  Rigidbody& pusher = Body(Box("Pusher", {0, 0.5f, 0}));
  pusher.isKinematic = true;
  Rigidbody& crate = Body(Box("Crate", {1.2f, 0.5f, 0}));
  Seconds(0.2f);
  // The pusher's front face starts at x 0.5 and the crate's near face at 0.7, so the first moves
  // only close the gap. After 30 × 0.05 = 1.5 m the face is at 2.0, which leaves a crate 1 m wide
  // no room below a centre of about 2.5.
  for (int i = 0; i < 30; ++i) {
    // The target is worked out from the position reached so far, so a step has to run between two
    // calls for the moves to add up.
    pusher.MovePosition(pusher.position() + Vec3(0.05f, 0, 0));
    engine.Frame(0.02f);
  }
  EXPECT_NEAR(pusher.transform().position().x, 1.5f, 1e-3f);
  EXPECT_GT(crate.transform().position().x, 2.3f) << "shoved along in front";
}

TEST_F(BodyTest, KinematicMoveRotationTurnsTheBodyAndItsTransform) {
  // Wide in x and thin in z: unturned, its face is at z 1.9. Turned by 90 degrees, its width of 2
  // lies along z from 1 to 3, so the ray tells the two apart.
  BoxCollider& door = Box("Door", {0, 1, 2}, {2, 2, 0.2f});
  Rigidbody& body = Body(door);
  body.isKinematic = true;
  body.MoveRotation(Euler(0, 90, 0));
  engine.Frame(0.02f);
  EXPECT_NEAR(Angle(body.rotation(), Euler(0, 90, 0)), 0, 0.01f);
  EXPECT_NEAR(Angle(door.transform().rotation(), Euler(0, 90, 0)), 0, 0.01f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, vec3::forward, hit));
  EXPECT_NEAR(hit.distance, 1.0f, 1e-3f) << "turned edge-on, it now reaches 1 along z";
}

TEST_F(BodyTest, SwitchingToKinematicAndBackKeepsItsPlace) {
  Floor();
  Rigidbody& player = Body(Box("Player", {0, 0.5f, 0}));
  Seconds(0.5f);
  player.isKinematic = true;  // climbing: moved by hand
  player.transform().SetLocalPosition({0, 3, 0});
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(player.transform().position().y, 3);
  player.isKinematic = false;
  // The fall from 3 to 0.5 takes about 0.7 s; the rest is time to settle.
  Seconds(1.5f);
  EXPECT_NEAR(player.transform().position().y, 0.5f, 0.03f) << "falls back to the floor";
}

TEST_F(BodyTest, FrozenRotationHoldsAgainstTorque) {
  // The free run proves that the torque does turn the box, so that the frozen run cannot pass
  // merely because nothing happened.
  for (bool frozen : {false, true}) {
    SCOPED_TRACE(frozen ? "frozen" : "free");
    engine.ResetScene();
    Rigidbody& body = Body(Box("Spinner", {0, 5, 0}));
    body.useGravity = false;
    body.angularDrag = 0;
    if (frozen) body.constraints = RigidbodyConstraints::FreezeRotation;
    Frames(1);
    // A velocity change leaves mass and inertia out, so the box turns at 3 rad/s whatever its
    // size. With no angular drag it keeps that speed and has turned 1.5 rad, about 86 degrees,
    // after half a second.
    body.AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    Seconds(0.5f);
    float turned = Angle(body.transform().rotation(), Identity());
    EXPECT_NEAR(turned, frozen ? 0 : 1.5f * kRad2Deg, 1.0f);  // 3 rad/s for 0.5 s
  }
}

// A body that may not turn (a zombie, the survivor) with its one part off its origin: the
// frame stands, turns, moves and is told as the transform says, and the part lies where it is
// put in that frame, also once the body may turn again.
TEST_F(BodyTest, AnUprightBodyWithItsOnePartOffItsOriginKeepsToItsFrame) {
  Floor();
  GameObject& walker = Object("Walker", {0, 1, 0});
  auto& body = *walker.AddComponent<Rigidbody>();
  body.constraints = RigidbodyConstraints::FreezeRotation;
  GameObject& hitbox = scene().CreateObject("Hitbox", &walker.transform());
  auto& capsule = *hitbox.AddComponent<CapsuleCollider>();
  // Centre 0.9 and height 1.8 put the bottom of the capsule level with the walker's origin, so a
  // standing walker is at y 0. The 0.5 along z is what sets the part off the origin.
  capsule.center = {0, 0.9f, 0.5f};
  capsule.radius = 0.3f;
  capsule.height = 1.8f;
  // The top of the part, from above where the part should be.
  auto topOfThePart = [&] {
    // The aim comes from the transforms alone, while the hit comes from the physics world. If the
    // two disagree about the part, the ray misses or the height above the walker is not 1.8.
    const Vec3 part = hitbox.transform().TransformPoint(capsule.center);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(part + Vec3(0, 5, 0), vec3::down, hit));
    EXPECT_EQ(hit.rigidbody(), &body);
    return hit.point.y - walker.transform().position().y;
  };

  Seconds(1.5f);
  EXPECT_NEAR(walker.transform().position().y, 0, 0.03f) << "stands on its part";
  EXPECT_NEAR(body.position().y, walker.transform().position().y, 1e-5f);
  EXPECT_NEAR(Angle(body.rotation(), Identity()), 0, 0.01f);
  EXPECT_NEAR(topOfThePart(), 1.8f, 0.01f);

  // The steps run in order on the same walker and build on each other: the quarter turn of the
  // first is still expected after the last, and the body stays kinematic from the third on. The
  // place in at is where both transform and body must be afterwards.
  struct Step {
    const char* what;
    std::function<void()> act;
    Vec3 at;
  };
  const Step steps[] = {
      {"turned and put elsewhere by its transform",
       [&] {
         walker.transform().SetPositionAndRotation({5, 0, 0}, Euler(0, 90, 0));
       },
       {5, 0, 0}},
      {"its part moved within it",
       [&] {
         // This cancels the capsule's own 0.5 along z, so the part now stands straight above the
         // walker's origin, while the walker itself must not move.
         hitbox.transform().SetLocalPosition({0, 0, -0.5f});
       },
       {5, 0, 0}},
      {"moved while kinematic",
       [&] {
         body.isKinematic = true;
         body.MovePosition({-5, 0, 0});
       },
       {-5, 0, 0}},
      {"free to turn again", [&] { body.constraints = RigidbodyConstraints::None; }, {-5, 0, 0}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    Frames(2);
    EXPECT_NEAR(Distance(walker.transform().position(), step.at), 0, 0.01f);
    EXPECT_NEAR(Distance(body.position(), step.at), 0, 0.01f);
    EXPECT_NEAR(Angle(body.rotation(), Euler(0, 90, 0)), 0, 0.01f);
    EXPECT_NEAR(topOfThePart(), 1.8f, 0.01f);
  }
}

TEST_F(BodyTest, FrozenPositionAxisStaysPut) {
  Rigidbody& body = Body(Ball("Bead", {0, 5, 0}));
  body.constraints = RigidbodyConstraints::FreezePositionY;
  // Both the upward speed of 4 and gravity act on the frozen axis and must come to nothing, while
  // x runs on freely: 1 m/s for 1 s.
  body.SetVelocity({1, 4, 0});
  Seconds(1);
  EXPECT_FLOAT_EQ(body.transform().position().y, 5);
  EXPECT_NEAR(body.transform().position().x, 1, 0.03f);
}

TEST_F(BodyTest, ForceModesChangeVelocityAsTheirNamesSay) {
  struct Case {
    ForceMode mode;
    float expected;  // speed along x after one step, for a push of 10 on a 2 kg body
  } cases[] = {{ForceMode::Impulse, 5.0f},
               {ForceMode::VelocityChange, 10.0f},
               {ForceMode::Force, 10.0f / 2 * 0.02f},
               {ForceMode::Acceleration, 10.0f * 0.02f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.mode));
    engine.ResetScene();
    // A mass other than 1 is needed to tell the modes apart: 10 / 2 = 5 where mass counts, 10
    // where it does not, and the same two times 0.02 s for the modes that act over time, 0.1 and
    // 0.2.
    Rigidbody& body = Body(Ball("Puck", {0, 0, 0}), 2);
    body.useGravity = false;
    Frames(1);
    body.AddForce({10, 0, 0}, c.mode);
    engine.Frame(0.02f);  // exactly one step
    EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f);
  }
}

TEST_F(BodyTest, DragSlowsABodyDown) {
  Rigidbody& body = Body(Ball("Puck", Vec3(0)));
  body.useGravity = false;
  // With a step of 0.02 s this divides the speed by 1.02 per step, which leaves about 3.7 of the
  // 10 m/s after one second.
  body.drag = 1;
  body.SetVelocity({10, 0, 0});
  Seconds(1);
  // Each step keeps 1 / (1 + drag × dt) of the speed: 10 × 1.02⁻⁵⁰.
  EXPECT_NEAR(body.velocity().x, 10 * std::pow(1.02f, -50.0f), 0.05f);
}

TEST_F(BodyTest, MasslessBodyIsReportedAndMadeLight) {
  // Bullet takes a mass of 0 to mean a static body, so passed on as it is the ball would hang in
  // the air. Half a second of falling takes it from 5 to about 3.75, below the limit of 4.
  Rigidbody& body = Body(Ball("Feather", {0, 5, 0}), 0);
  Seconds(0.5f);
  EXPECT_TRUE(engine.log().Contains("Rigidbody on 'Feather': mass 0.000000 is not above 0"));
  EXPECT_LT(body.transform().position().y, 4.0f) << "still falls like anything else";
  EXPECT_TRUE(std::isfinite(body.transform().position().y));
}

TEST_F(BodyTest, SleepingBodyFallsWhenWhatItRestsOnGoes) {
  BoxCollider& shelf = Box("Shelf", {0, 1, 0}, {2, 0.2f, 2});
  // The shelf's top and the crate's bottom are both at 1.1, so the crate lies still from the start
  // and has time to fall asleep.
  Rigidbody& crate = Body(Box("Crate", {0, 1.6f, 0}));
  Seconds(4);
  ASSERT_TRUE(crate.IsSleeping());
  // Taking the shelf away pushes nothing, so the crate falls only if losing its support wakes it.
  shelf.gameObject().SetActive(false);
  Seconds(1);
  EXPECT_LT(crate.transform().position().y, 0.5f);
}

TEST_F(BodyTest, SleepingBodyIsShovedByAStaticColliderMovedIntoIt) {
  Floor();
  Rigidbody& crate = Body(Box("Crate", {0, 0.5f, 0}));
  BoxCollider& door = Box("Door", {2, 1, 0}, {1, 2, 2});
  Seconds(4);
  ASSERT_TRUE(crate.IsSleeping());
  // The door's near face comes to 0.8 - 0.5 = 0.3, while the crate reaches 0.5. The door has no
  // body and so no speed; the overlap alone must wake the crate and push it out.
  door.transform().SetLocalPosition({0.8f, 1, 0});  // swung 0.2 into the crate
  Seconds(0.5f);
  EXPECT_LT(crate.transform().position().x, -0.1f);
}

TEST_F(BodyTest, SleepingBodyWakesWhenPushed) {
  Rigidbody& body = Body(Ball("Puck", {0, 5, 0}));
  body.useGravity = false;
  Frames(1);
  body.Sleep();
  EXPECT_TRUE(body.IsSleeping());
  body.AddForce({0, 0, 1}, ForceMode::VelocityChange);
  // Asked before any frame runs: the push itself wakes the body, not the next step.
  EXPECT_FALSE(body.IsSleeping());
  Seconds(1);
  EXPECT_NEAR(body.transform().position().z, 1, 0.03f);
}

TEST_F(BodyTest, VelocityAndPositionSetBeforeEnablingAreKept) {
  GameObject& o = Object("Thrown", {0, 0, 0});
  // Inactive while it is set up, so the speed is given before the body takes part in the
  // simulation and must survive until it does.
  o.SetActive(false);
  auto* body = o.AddComponent<Rigidbody>();
  o.AddComponent<SphereCollider>();
  body->useGravity = false;
  body->SetVelocity({0, 0, 3});
  o.SetActive(true);
  Seconds(1);
  EXPECT_NEAR(o.transform().position().z, 3, 0.03f);
}

TEST_F(BodyTest, ScenesAuthorBodiesAndColliders) {
  LoadSceneJson(engine, Json::parse(R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "layer": 0,
       "components": [{"type": "BoxCollider", "size": [20, 1, 20], "friction": 0.9}]},
      {"name": "Barrel", "position": [0, 3, 0],
       "components": [{"type": "Rigidbody", "mass": 4, "angularDrag": 0.5,
                       "constraints": "FreezeRotation"},
                      {"type": "CapsuleCollider", "radius": 0.4, "height": 1.2, "direction": 1,
                       "center": [0, 0.6, 0]},
                      {"type": "SphereCollider", "radius": 1, "isTrigger": true}]},
      {"name": "Ramp", "components": [{"type": "MeshCollider",
          "vertices": [[0, 0, 5], [1, 0, 5], [0, 1, 6]], "indices": [0, 2, 1]}]}]})"),
                "authored.json");
  GameObject& barrel = *scene().Find("Barrel");
  auto* body = barrel.GetComponent<Rigidbody>();
  EXPECT_EQ(body->mass, 4);
  EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezeRotation);
  EXPECT_EQ(barrel.GetComponent<CapsuleCollider>()->height, 1.2f);
  EXPECT_TRUE(barrel.GetComponent<SphereCollider>()->isTrigger);
  EXPECT_EQ(scene().Find("Ground")->GetComponent<BoxCollider>()->friction, 0.9f);
  // The capsule's bottom is level with the barrel's origin (0.6 - 1.2 / 2 = 0), so it comes to
  // rest at y 0. The sphere reaches 1 m below the origin and would hold the barrel up if it were
  // not a trigger.
  Seconds(1.5f);
  EXPECT_NEAR(barrel.transform().position().y, 0, 0.03f) << "its capsule stands on the ground";
  EXPECT_TRUE(Physics::Raycast({0.2f, 5, 5.5f}, vec3::down, 10));
}

TEST_F(BodyTest, ClonedBodiesSimulateOnTheirOwn) {
  GameObject& original = Object("Crate", {0, 5, 0});
  original.AddComponent<Rigidbody>()->useGravity = false;
  original.AddComponent<BoxCollider>();
  GameObject& copy = scene().Instantiate(original, {3, 5, 0}, Identity());
  // Only the copy gets a speed. It rises 1 m in 1 s just as set, which also shows that the
  // original's useGravity = false was copied.
  copy.GetComponent<Rigidbody>()->SetVelocity({0, 1, 0});
  Seconds(1);
  EXPECT_FLOAT_EQ(original.transform().position().y, 5);
  EXPECT_NEAR(copy.transform().position().y, 6, 0.03f);
  EXPECT_EQ(world.bodyCount(), 2u);
}

}  // namespace
}  // namespace engine::testing
