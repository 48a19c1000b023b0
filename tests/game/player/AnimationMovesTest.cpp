// Moves that animations start: the roll and the double jump through the animation relay,
// footsteps, the speed ramp after a climb-up, and the character's part in a defeat.

#include "MovementWorld.h"
#include "engine/render/ParticleBurst.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/player/AnimationsRetranslator.h"

namespace movement {
namespace {

TEST_F(MovementTest, ARollWithTheJoystickReleasedGoesOnTheWayTheCharacterLastRan) {
  Load();
  Push({150, 0});
  Seconds(0.3);
  Lift();
  Frame();
  ASSERT_EQ(player->lastDirection, Vec3(150, 0, 0));
  ASSERT_EQ(Velocity(), Vec3(0, 0, 0));

  anim->SetTrigger("roll");  // the roll control
  // The trigger only starts the animation. The flag is set later, by an event inside it, so the
  // test has to wait for it.
  Until([&] { return player->isRolling; }, 0.5);
  ASSERT_TRUE(player->isRolling) << "the roll animation's impulse";
  const double rolledAt = engine.clock().time;
  EXPECT_EQ(anim->GetCurrentStateInfo(0).name, "Roll");
  // The impulse comes after this frame's movement: the body rolls from the next one on.
  Frame();
  while (player->isRolling) {
    // The joystick has been released, so this direction can only come from the one remembered from
    // the last run. The root is not turned, and its right is world +X.
    EXPECT_NEAR(glm::distance(Velocity(), Vec3(5, 0, 0)), 0, 1e-3f) << "along the root's right";
    Frame();
  }
  // A roll lasts 0.625 seconds. It can begin and end only on frames, hence the tolerance of one
  // and a half of them.
  EXPECT_NEAR(engine.clock().time - rolledAt, 0.625, 1.5 / 60);
  Frame();
  EXPECT_EQ(Velocity(), Vec3(0, 0, 0)) << "the roll is over";
}

TEST_F(MovementTest, TheDoubleJumpEventThrowsTheCharacterUpAndForward) {
  Load();
  Push({0, 100});
  Seconds(0.5);
  anim->SetTrigger("doubleJump");
  Until([&] { return player->isFalling; }, 0.5);
  ASSERT_TRUE(player->isFalling) << "the double-jump animation's event";
  EXPECT_NEAR(glm::distance(Velocity(), Vec3(0, 6.5f, 5)), 0, 1e-3f);
  int dust = 0;
  for (auto* burst : engine.scene().FindObjectsOfType<engine::ParticleBurst>())
    if (burst->gameObject().name == "Ground Dust") {
      ++dust;
      EXPECT_NEAR(burst->transform().position().y, Feet().y - 0.3f, 1e-3f);
    }
  EXPECT_EQ(dust, 1) << "dust kicked up below the feet";

  float highest = Feet().y;
  // The condition is also where the peak is recorded, as it is evaluated again while the clock is
  // stepped.
  Until(
      [&] {
        highest = std::max(highest, Feet().y);
        return !player->isFalling;
      },
      3);
  EXPECT_FALSE(player->isFalling) << "down again";
  EXPECT_GT(highest, 1.8f);  // 6.5² / (2 × 9.81) is about 2.15
  EXPECT_GT(Feet().z, 6);
}

TEST_F(MovementTest, TheDoubleJumpEventWhileClimbingDoesNothing) {
  Load();
  auto* relay = graphics->GetComponent<AnimationsRetranslator>();
  ASSERT_NE(relay, nullptr);
  // The flag is set and the relay called directly, so the check needs no climb and no animation.
  // Neither the falling flag nor the velocity may change.
  player->isClimbing = true;
  relay->DoubleJump();
  EXPECT_FALSE(player->isFalling);
  EXPECT_EQ(Velocity(), Vec3(0, 0, 0));
}

TEST_F(MovementTest, FootstepsKickUpDustUnderEachFootAsTheRunGoes) {
  Load();
  auto* left = Find("Player/graphics/Left Foot").GetComponent<engine::ParticleBurst>();
  auto* right = Find("Player/graphics/Right Foot").GetComponent<engine::ParticleBurst>();
  // The bursts are empty before the run, so the particles found later come from the steps.
  EXPECT_TRUE(left->particles().empty());
  Push({0, 100});
  Seconds(0.6);
  EXPECT_FALSE(left->particles().empty());
  EXPECT_FALSE(right->particles().empty());
}

TEST_F(MovementTest, AfterAClimbUpTheSpeedRampsBackInAbout0875Seconds) {
  Load();
  ASSERT_EQ(player->moveSpeed, 5);
  engine::Routines::Start(player->SmoothSpeed(1.75f), &player->gameObject());
  const double start = engine.clock().time;
  // No frame has passed yet: starting the routine runs its first step at once, which takes the
  // speed down to nearly 0.
  EXPECT_LT(player->moveSpeed, 0.1f);
  Seconds(0.4375);
  // The ramp is even, so half of its 0.875 seconds gives half of 5.
  EXPECT_NEAR(player->moveSpeed, 2.5f, 0.15f) << "halfway, half the speed";
  Until([&] { return player->moveSpeed == 5; }, 2);
  // Compared exactly, since a ramp that stopped just short would leave the character a little
  // slower after each climb.
  EXPECT_EQ(player->moveSpeed, 5) << "exactly its old value in the end";
  EXPECT_NEAR(engine.clock().time - start, 0.875, 2.0 / 60);
  Frame(10);
  EXPECT_EQ(player->moveSpeed, 5);
}

TEST_F(MovementTest, ADefeatHoldsTheBodyAndTheRespawnGivesItBackAtTheStart) {
  Load();
  Player& stats = *player->player;
  Push({0, 100});
  Seconds(0.5);
  Lift();
  // The character must be well away from the start, or standing there after the respawn would
  // prove nothing.
  ASSERT_GT(Feet().z, 2);

  stats.Damage(stats.maxHealth);
  Seconds(0.5);
  // While defeated, the body is kinematic and its collider is off, so physics neither moves it nor
  // lets others bump into it.
  EXPECT_TRUE(rb->isKinematic);
  EXPECT_FALSE(player->collider->enabled());
  EXPECT_EQ(anim->GetCurrentStateInfo(0).name, "Defeat");

  // The respawn is complete 2.825 + 0.375 = 3.2 seconds after the defeat. Half a second has gone
  // by already, and 0.05 is added as a margin, so this waits 2.75 more.
  Seconds(2.825 + 0.375 - 0.5 + 0.05);
  EXPECT_FALSE(rb->isKinematic);
  EXPECT_TRUE(player->collider->enabled());
  EXPECT_NEAR(glm::distance(Feet(), stats.respawnLocation), 0, 0.02f);
  EXPECT_EQ(anim->GetCurrentStateInfo(0).name, "Idle") << "the animator starts over";
  EXPECT_FALSE(anim->GetBool("isRunning"));
}

}  // namespace
}  // namespace movement
