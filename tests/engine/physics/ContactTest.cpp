// Trigger and collision calls, from Bullet's contacts after each step.

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

using ContactTest = PhysicsTest;

// A pickup that is used up by the first thing to touch it.
struct UsedUpOnTouch : Component {
  // Switches its own collider off from inside the enter call, so the contact ends while it is
  // being reported.
  void OnTriggerEnter(Collider&) override { GetComponent<Collider>()->SetEnabled(false); }
};

TEST_F(ContactTest, FallingBoxEntersOnceWithANormalUpStaysAndExitsWhenLifted) {
  // Both sides get a Recorder, because a contact is told twice, once from the point of view of
  // either object.
  Floor().gameObject().AddComponent<Recorder>();
  BoxCollider& crate = Box("Crate", {0, 2, 0});
  Rigidbody& body = Body(crate);
  auto* seen = crate.gameObject().AddComponent<Recorder>();
  auto* floorSeen = scene().Find("Floor")->GetComponent<Recorder>();

  Seconds(1.5f);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f) << "resting on the floor";
  // Recorder writes a run of stays once, so this exact list also rules out a bounce: that would
  // add an exit and a second enter.
  ASSERT_EQ(seen->calls, (std::vector<std::string>{"enter Floor", "stay Floor"}));
  EXPECT_EQ(floorSeen->calls, (std::vector<std::string>{"enter Crate", "stay Crate"}));

  // Recorder keeps a copy of the collision from the enter call, so this is the moment of landing,
  // not the later rest.
  const Collision& hit = seen->collisions.at(0);
  EXPECT_EQ(&hit.gameObject, scene().Find("Floor"));
  // The floor is a collider without a Rigidbody, and the collision names the other side's body, so
  // there is none.
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_FALSE(hit.contacts.empty());
  for (const ContactPoint& cp : hit.contacts) {
    EXPECT_NEAR(cp.normal.y, 1.0f, 1e-3f) << "away from the floor, toward the crate";
    EXPECT_NEAR(cp.point.y, 0.0f, 0.05f);
    EXPECT_LT(cp.separation, 0.05f);
    EXPECT_EQ(cp.thisCollider, &crate);
  }
  // The crate's bottom falls 1.5 m and lands at about 5.4 m/s. The sign is what matters: the speed
  // is that of the other object relative to the one that hears.
  EXPECT_GT(hit.relativeVelocity.y, 1.0f) << "seen from the falling crate, the floor comes up";
  // The same contact told to the floor has its normal turned round.
  EXPECT_NEAR(floorSeen->collisions.at(0).contacts.at(0).normal.y, -1.0f, 1e-3f);

  // Kinematic first, so that gravity and the solver have no say in where the crate goes next.
  body.isKinematic = true;  // lifted by hand
  crate.transform().SetLocalPosition({0, 5, 0});
  Frames(3);
  EXPECT_EQ(seen->calls.back(), "exit Floor");
  EXPECT_EQ(floorSeen->calls.back(), "exit Crate");
  EXPECT_EQ(seen->Count("enter Floor"), 1);
  EXPECT_EQ(seen->Count("exit Floor"), 1);
}

TEST_F(ContactTest, TriggerSeesABodyEnterStayAndLeave) {
  // The zone covers z 4 to 6, so a ball of radius 0.25 touches it between 3.75 and 6.25. At 5 m/s
  // that is from 0.75 s to 1.25 s, and the checks at 0.5, 1 and 2 s fall before, during and after
  // it.
  BoxCollider& zone = Box("Zone", {0, 0, 5}, Vec3(2));
  zone.isTrigger = true;
  auto* zoneSeen = zone.gameObject().AddComponent<Recorder>();
  SphereCollider& ball = Ball("Ball", {0, 0, 0}, 0.25f);
  Rigidbody& body = Body(ball);
  body.useGravity = false;
  auto* ballSeen = ball.gameObject().AddComponent<Recorder>();
  body.SetVelocity({0, 0, 5});

  Seconds(0.5f);  // ball at z 2.5: not yet in the zone (it starts at z 4 - 0.25)
  EXPECT_TRUE(zoneSeen->calls.empty());
  Seconds(0.5f);  // z 5: inside
  EXPECT_EQ(zoneSeen->calls, (std::vector<std::string>{"trigger enter Ball", "trigger stay Ball"}));
  Seconds(1.0f);  // z 10: gone through
  EXPECT_EQ(zoneSeen->calls, (std::vector<std::string>{"trigger enter Ball", "trigger stay Ball",
                                                       "trigger exit Ball"}));
  EXPECT_EQ(ballSeen->calls, (std::vector<std::string>{"trigger enter Zone", "trigger stay Zone",
                                                       "trigger exit Zone"}));
  EXPECT_NEAR(body.velocity().z, 5.0f, 1e-3f) << "a trigger does not stop anything";
}

TEST_F(ContactTest, StaticTriggerIgnoresStaticColliders) {
  BoxCollider& zone = Box("Zone", Vec3(0), Vec3(2));
  zone.isTrigger = true;
  auto* seen = zone.gameObject().AddComponent<Recorder>();
  // The rock lies right in the middle of the zone. Neither has a Rigidbody, and such a pair is not
  // reported however much it overlaps.
  Box("Rock", Vec3(0));
  Frames(5);
  EXPECT_TRUE(seen->calls.empty());
}

// A trigger that stood still for long is moved onto a body lying asleep and off again.
TEST_F(ContactTest, AStillTriggerMovedOntoASleepingBodySeesItEnterAndLeave) {
  Floor();
  BoxCollider& crate = Box("Crate", {0, 0.5f, 0});
  Body(crate);
  BoxCollider& zone = Box("Zone", {10, 1, 0}, Vec3(2));
  zone.isTrigger = true;
  auto* seen = zone.gameObject().AddComponent<Recorder>();
  Seconds(3);  // longer than the crate takes to fall asleep
  // The zone has no body and the crate is asleep, so neither would start anything by itself: the
  // moved transform alone must make the pair known, and below make it end.
  zone.transform().SetLocalPosition({0, 1, 0});
  Frames(2);
  EXPECT_EQ(seen->Count("trigger enter Crate"), 1);
  zone.transform().SetLocalPosition({-10, 1, 0});
  Frames(2);
  EXPECT_EQ(seen->Count("trigger exit Crate"), 1);
}

TEST_F(ContactTest, ExitComesWhenOneSideIsDisabledOrDestroyed) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "disabled");
    engine.ResetScene();
    BoxCollider& zone = Box("Zone", Vec3(0), Vec3(2));
    zone.isTrigger = true;
    auto* zoneSeen = zone.gameObject().AddComponent<Recorder>();
    SphereCollider& player = Ball("Player", Vec3(0));
    // The player needs a body, because a trigger without one does not hear of colliders without
    // one. Kinematic keeps it inside the zone.
    Body(player).isKinematic = true;
    Frames(3);
    ASSERT_EQ(zoneSeen->Count("trigger enter Player"), 1);
    if (destroy)
      Destroy(player.gameObject());
    else
      player.SetEnabled(false);
    Frames(3);
    // Recorder reads the other collider's name within the exit call, so a destroyed player must
    // still be readable at that moment.
    EXPECT_EQ(zoneSeen->calls.back(), "trigger exit Player");
    EXPECT_EQ(zoneSeen->Count("trigger exit Player"), 1);
  }
}

TEST_F(ContactTest, TriggerCarriedByAKinematicBodyFindsStaticWalls) {
  // The climbing zone in front of a player who is moved by hand.
  GameObject& player = Object("Player", {0, 1, 0});
  auto* body = player.AddComponent<Rigidbody>();
  body->isKinematic = true;
  player.AddComponent<CapsuleCollider>();
  auto* playerSeen = player.AddComponent<Recorder>();
  GameObject& zone = scene().CreateObject("ClimbZone", &player.transform());
  // In front of the player the zone reaches z 0.6 + 0.3 = 0.9, well short of the wall's face at
  // 2.5, so nothing may be heard until the player moves.
  zone.transform().SetLocalPosition({0, 0, 0.6f});
  auto* trigger = zone.AddComponent<SphereCollider>();
  trigger->isTrigger = true;
  trigger->radius = 0.3f;
  auto* zoneSeen = zone.AddComponent<Recorder>();
  auto* wallSeen = Box("Wall", {0, 1, 3}, {4, 4, 1}).gameObject().AddComponent<Recorder>();
  // The collider sits on a child without a Rigidbody and belongs to the body of the parent. That
  // is how a kinematic player lets the zone find a static wall.
  EXPECT_EQ(trigger->attachedRigidbody(), body);

  Frames(3);
  EXPECT_TRUE(zoneSeen->calls.empty());
  player.transform().SetLocalPosition({0, 1, 1.8f});  // the zone reaches z 2.7, into the wall
  Frames(3);
  EXPECT_EQ(zoneSeen->calls, (std::vector<std::string>{"trigger enter Wall", "trigger stay Wall"}));
  EXPECT_EQ(playerSeen->Count("trigger enter Wall"), 1) << "the body's object hears too";
  EXPECT_EQ(wallSeen->Count("trigger enter ClimbZone"), 1);
  EXPECT_EQ(wallSeen->Count("enter Player"), 0) << "kinematic and static never collide";
}

TEST_F(ContactTest, EachSideHearsItsEnterBeforeItsExit) {
  SphereCollider& player = Ball("Player", Vec3(0));
  Body(player).isKinematic = true;
  auto* playerSeen = player.gameObject().AddComponent<Recorder>();
  SphereCollider& pickup = Ball("Pickup", {0, 0, 0.5f});
  pickup.isTrigger = true;
  // Added before the pickup's Recorder, and it ends the contact during the first enter.
  pickup.gameObject().AddComponent<UsedUpOnTouch>();
  auto* pickupSeen = pickup.gameObject().AddComponent<Recorder>();
  Frames(4);
  EXPECT_FALSE(pickup.enabled());
  // Neither side may lose its enter or get the exit first, although the pickup was switched off
  // while the enter was being told. No stay is expected, as the contact does not last into another
  // step.
  EXPECT_EQ(playerSeen->calls,
            (std::vector<std::string>{"trigger enter Pickup", "trigger exit Pickup"}));
  EXPECT_EQ(pickupSeen->calls,
            (std::vector<std::string>{"trigger enter Player", "trigger exit Player"}));
}

TEST_F(ContactTest, IgnoredPairsAndLayersPassThrough) {
  struct Case {
    const char* name;
    bool ignorePair, ignoreLayers;
  } cases[] = {
      {"colliding", false, false}, {"pair ignored", true, false}, {"layers ignored", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.ResetScene();
    PhysicsWorld& w = engine.System<PhysicsWorld>();
    // Written in every round, with false as well, so that no case depends on what the one before
    // has set.
    w.IgnoreLayerCollision(8, 9, c.ignoreLayers);
    BoxCollider& floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, 9);
    BoxCollider& crate = Box("Crate", {0, 1, 0}, Vec3(1), 8);
    Body(crate);
    auto* seen = crate.gameObject().AddComponent<Recorder>();
    if (c.ignorePair) Physics::IgnoreCollision(crate, floor);
    Seconds(1);
    // Either way of ignoring is enough. A crate that passes drops from y 1 to about -4 in the
    // second, while one that collides stops at 0.5, so -1 parts the two clearly.
    bool passes = c.ignorePair || c.ignoreLayers;
    EXPECT_EQ(crate.transform().position().y < -1.0f, passes);
    // A pair that is ignored must also be silent: no enter and no stay while the crate goes
    // through.
    EXPECT_EQ(seen->calls.empty(), passes);
    EXPECT_EQ(w.GetIgnoreCollision(crate, floor), c.ignorePair);
    // Asked with the layers the other way round from how they were set, since a pair has no order.
    EXPECT_EQ(w.GetIgnoreLayerCollision(9, 8), c.ignoreLayers);
  }
}

// A body of two parts meets the floor through whichever part may touch it, also after a part
// changes layer; with no part that may, it falls through.
TEST_F(ContactTest, ABodyOfManyPartsMeetsWhatAnyOfItsPartsMay) {
  // The floor is on layer 0 and layer 8 passes through it, so stands is true as soon as one of the
  // two parts is on layer 0.
  struct Case {
    const char* name;
    int legsLayer, torsoLayer;
    bool stands;
  } cases[] = {
      {"both pass", 8, 8, false}, {"the legs stand", 0, 8, true}, {"the torso stands", 8, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.ResetScene();
    engine.System<PhysicsWorld>().IgnoreLayerCollision(8, 0);
    Floor();
    GameObject& walker = Object("Walker", {0, 3, 0});
    // Kept upright, so that the height of the walker tells which part it stands on.
    walker.AddComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeRotation;
    GameObject& legs = scene().CreateObject("Legs", &walker.transform());
    legs.layer = c.legsLayer;
    legs.AddComponent<BoxCollider>()->center = {0, 0.5f, 0};
    GameObject& torso = scene().CreateObject("Torso", &walker.transform());
    torso.layer = c.torsoLayer;
    torso.AddComponent<BoxCollider>()->center = {0, 1.5f, 0};
    Seconds(1);
    // The legs cover 0 to 1 above the walker's origin and the torso 1 to 2. Standing on the torso,
    // the legs have sunk through the floor and the origin is at -1.
    const float standsAt = c.legsLayer == 0 ? 0 : -1;  // on its legs, or on its torso
    EXPECT_EQ(std::abs(walker.transform().position().y - standsAt) < 0.03f, c.stands);
    EXPECT_EQ(walker.transform().position().y < -2, !c.stands);
    if (!c.stands) continue;
    // Its standing part on the passing layer too: it falls.
    (c.legsLayer == 0 ? legs : torso).layer = 8;
    // The walker was resting on that part, so the new layer has to count for a contact that
    // already exists, not just for new ones.
    Seconds(1);
    EXPECT_LT(walker.transform().position().y, -2);
  }
}

TEST_F(ContactTest, ASceneIgnoresTheLayerPairsOfItsSettingsUntilTheNextScene) {
  // A crate on layer 8 over a floor on layer 9: it falls through while the scene ignores them.
  auto dropCrate = [&](const char* settings) {
    // A new scene for every drop: this is the point where the pairs of the scene before must go.
    engine.ResetScene();
    // Set on the scene directly, before its first frame, in place of loading a file; sourcePath
    // gives it the name of one.
    scene().settings = nlohmann::json::parse(settings);
    scene().sourcePath = "yard.json";
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, 9);
    BoxCollider& crate = Box("Crate", {0, 1, 0}, Vec3(1), 8);
    Body(crate);
    Seconds(1);
    return crate.transform().position().y < -1.0f;
  };
  EXPECT_TRUE(dropCrate(R"({"physics": {"ignoreLayerCollisions": [[8, 9]]}})"));
  // The scene's pairs end up in the world's own table, where they can be asked for like pairs set
  // by code.
  EXPECT_TRUE(world.GetIgnoreLayerCollision(9, 8));
  EXPECT_FALSE(dropCrate("{}")) << "the scene before's pairs outlived it";
  EXPECT_FALSE(world.GetIgnoreLayerCollision(9, 8));
}

TEST_F(ContactTest, BrokenLayerSettingsAreReportedAndChangeNothing) {
  // Every case looks for a text of its own in the log. In the fourth, a good pair comes before the
  // broken one (32 is just past the last layer, 31), and the check below expects that the good one
  // is not taken either: the list counts as a whole or not at all.
  struct Case {
    const char* settings;
    const char* where;
  } cases[] = {
      {R"({"physics": [[8, 9]]})", "yard.json: /settings/physics: expected an object"},
      {R"({"physics": {"ignoreLayers": [[8, 9]]}})", "unknown key 'ignoreLayers'"},
      {R"({"physics": {"ignoreLayerCollisions": [8, 9]}})",
       "/settings/physics/ignoreLayerCollisions/0: expected two layers"},
      {R"({"physics": {"ignoreLayerCollisions": [[8, 9], [8, 32]]}})",
       "/settings/physics/ignoreLayerCollisions/1: expected two layers from 0 to 31"},
      {R"({"physics": {"ignoreLayerCollisions": [[8, "9"]]}})", "found [8,\"9\"]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    engine.ResetScene();
    scene().settings = nlohmann::json::parse(c.settings);
    scene().sourcePath = "yard.json";
    // The settings are not read by the assignment above but once the scene runs, so the report
    // needs frames to appear.
    Frames(3);
    EXPECT_TRUE(engine.log().Contains(c.where));
    EXPECT_FALSE(world.GetIgnoreLayerCollision(8, 9));
  }
}

TEST_F(ContactTest, IgnoringAPairThatAlreadyTouchesLetsGo) {
  BoxCollider& floor = Floor();
  BoxCollider& crate = Box("Crate", {0, 0.5f, 0});
  Body(crate);
  auto* seen = crate.gameObject().AddComponent<Recorder>();
  Seconds(0.5f);
  ASSERT_EQ(seen->Count("enter Floor"), 1);
  // The crate already rests on the floor here, so the existing contact has to be dropped, with its
  // exit told, and the crate must begin to fall. The pair is named the other way round than in the
  // test above, which makes no difference.
  Physics::IgnoreCollision(floor, crate);
  Seconds(0.5f);
  EXPECT_EQ(seen->calls.back(), "exit Floor");
  EXPECT_LT(crate.transform().position().y, -0.5f);
}

TEST_F(ContactTest, ChildCollidersBelongToTheBodyAndItsObjectHearsOfThem) {
  Floor();
  GameObject& zombie = Object("Zombie", {0, 3, 0});
  auto* body = zombie.AddComponent<Rigidbody>();
  auto* seen = zombie.AddComponent<Recorder>();
  GameObject& legs = scene().CreateObject("Legs", &zombie.transform());
  // The box reaches 0.5 below the legs, and these are 1 below the zombie, so the zombie comes to
  // stand at 1.5.
  legs.transform().SetLocalPosition({0, -1, 0});
  auto* legBox = legs.AddComponent<BoxCollider>();
  // The part and the body's object each have a Recorder, and both must hear of the one landing.
  auto* legSeen = legs.AddComponent<Recorder>();
  EXPECT_EQ(legBox->attachedRigidbody(), body);

  Seconds(1.5f);
  EXPECT_NEAR(zombie.transform().position().y, 1.5f, 0.03f) << "stands on its legs";
  EXPECT_NEAR(legs.transform().position().y, 0.5f, 0.03f);
  EXPECT_EQ(seen->Count("enter Floor"), 1) << "the body's object hears of its parts";
  EXPECT_EQ(legSeen->Count("enter Floor"), 1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, -5}, vec3::forward, hit));
  // A hit names the part that was struck as its collider, but the body and its object as rigidbody
  // and transform, so code that looks for the zombie finds it from any limb.
  EXPECT_EQ(hit.collider, legBox);
  EXPECT_EQ(hit.rigidbody(), body);
  EXPECT_EQ(&hit.transform(), &zombie.transform());

  // Without the body the legs stay behind as a static collider.
  Destroy(*body);
  Frames(2);
  EXPECT_EQ(legBox->attachedRigidbody(), nullptr);
  EXPECT_TRUE(Physics::Raycast({0, 0.5f, -5}, vec3::forward, hit));
}

TEST_F(ContactTest, PartsAddedAndMovedBetweenStepsJoinTheBody) {
  Floor();
  GameObject& cart = Object("Cart", {0, 3, 0});
  cart.AddComponent<Rigidbody>();
  cart.AddComponent<BoxCollider>()->center = {0, 0, 0.5f};
  // The body is already being simulated when the wheels are added, so they must join a body that
  // exists and is falling.
  Frames(2);
  for (int i = 0; i < 3; ++i) {
    GameObject& wheel = scene().CreateObject("Wheel", &cart.transform());
    auto* ball = wheel.AddComponent<SphereCollider>();
    wheel.transform().SetLocalPosition({i - 1.0f, -0.5f, 0});  // moved after it joined
    // Asked before another frame runs, so the bounds must follow the move at once. The wheel is
    // then at about 3 - 0.5 = 2.5, within the 0.6 allowed.
    EXPECT_NEAR(ball->bounds().center.y, 3.0f, 0.6f);
  }
  Seconds(2);
  EXPECT_NEAR(cart.transform().position().y, 1.0f, 0.05f) << "rests on its wheels";
}

// Nobody listened while the pair met: a listener that comes later joins the contact where it
// is, with stays and the exit but no enter.
TEST_F(ContactTest, AListenerAddedWhileInContactHearsStayThenExit) {
  struct Case {
    const char* listener;  // the object that gets it
    bool trigger;          // the floor is a trigger the crate sits in
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"Crate", false, {"stay Floor", "exit Floor"}},
      {"Floor", false, {"stay Crate", "exit Crate"}},
      {"Floor", true, {"trigger stay Crate", "trigger exit Crate"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.listener) + (test.trigger ? " trigger" : ""));
    BoxCollider& floor = Floor();
    floor.isTrigger = test.trigger;
    // In the trigger, or on the floor.
    BoxCollider& crate = Box("Crate", {0, test.trigger ? 0.0f : 0.5f, 0});
    Rigidbody& body = Body(crate);
    // A trigger holds nothing up, so without this the crate would drop out of the floor before the
    // listener comes.
    body.useGravity = !test.trigger;
    // Time for the enter to go by with no one to hear it; only then is the Recorder added.
    Seconds(1);
    auto* seen = scene().Find(test.listener)->AddComponent<Recorder>();
    Frames(6);
    body.isKinematic = true;
    crate.transform().SetLocalPosition({0, 5, 0});
    Frames(3);
    // The whole list is compared, so an enter made up for the late listener would fail the test as
    // surely as a missing exit.
    EXPECT_EQ(seen->calls, test.calls);
    // The scene is not reset between rounds, so each one clears away its own objects. Otherwise
    // Find could return a floor or crate of the same name from an earlier round.
    Destroy(floor.gameObject());
    Destroy(crate.gameObject());
    Frames(1);
  }
}

TEST_F(ContactTest, CallsReachEveryComponentOnTheObject) {
  Floor();
  BoxCollider& crate = Box("Crate", {0, 1, 0});
  Body(crate);
  auto* first = crate.gameObject().AddComponent<Recorder>();
  // A second component of the same type on the same object, so the call must go to all of them and
  // not stop at the first one found.
  auto* second = crate.gameObject().AddComponent<Recorder>();
  second->SetEnabled(false);  // disabled components hear too, so that they may wake up
  Seconds(1);
  EXPECT_EQ(first->Count("enter Floor"), 1);
  EXPECT_EQ(second->Count("enter Floor"), 1);
}

}  // namespace
}  // namespace engine::testing
