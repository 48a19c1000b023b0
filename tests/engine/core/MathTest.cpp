// Rotations, vectors and springs in the engine's space: left-handed, Y up, +Z forward.

#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace engine;

namespace {

// Checks each axis on its own, so a failure names the one that is off and the others still get
// reported. The reported line is in here, not at the call.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

TEST(Euler, TurnsAboutEachAxisTheWayTheWorldIsLaidOut) {
  ExpectNear(Euler(0, 90, 0) * vec3::forward, vec3::right);  // yaw right
  ExpectNear(Euler(90, 0, 0) * vec3::forward, vec3::down);   // pitch down
  ExpectNear(Euler(0, 0, 90) * vec3::right, vec3::up);       // roll
}

TEST(Euler, AppliesZThenXThenY) {
  Quat q = Euler(30, 40, 50);
  // In a product the rightmost quaternion reaches the vector first, so Z then X then Y is written
  // back to front. The unequal components of (1, 2, 3) make a swapped order show.
  Quat zxy = AngleAxis(40, vec3::up) * AngleAxis(30, vec3::right) * AngleAxis(50, vec3::forward);
  ExpectNear(q * Vec3(1, 2, 3), zxy * Vec3(1, 2, 3));
}

struct EulerCase {
  Vec3 written;
  Vec3 readBack;
};

class EulerReadBack : public testing::TestWithParam<EulerCase> {};

TEST_P(EulerReadBack, LiesIn0To360) {
  // Compares plain numbers with no wrap, so 360 where 0 is expected fails though the rotation is
  // the same.
  ExpectNear(EulerAngles(Euler(GetParam().written)), GetParam().readBack, 2e-3f);
}

// A pitch past vertical comes back as another triple for the same rotation: (180, 0, 0) reads as
// (0, 180, 180). A yaw of -0.001 has to stay just under 360, not snap to 0.
INSTANTIATE_TEST_SUITE_P(
    Math, EulerReadBack,
    testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                    EulerCase{{-10, -20, -30}, {350, 340, 330}}, EulerCase{{0, 450, 0}, {0, 90, 0}},
                    EulerCase{{0, 360, 0}, {0, 0, 0}}, EulerCase{{0, -0.001f, 0}, {0, 359.999f, 0}},
                    EulerCase{{180, 0, 0}, {0, 180, 180}},
                    EulerCase{{89.5f, 10, 30}, {89.5f, 10, 30}},
                    EulerCase{{-89.9f, 200, 5}, {270.1f, 200, 5}}));

TEST(Euler, ReadBackRebuildsTheSameRotationEvenNearStraightUp) {
  for (float x : {-90.0f, -89.99f, -60.0f, 0.0f, 45.0f, 85.0f, 89.5f, 89.9f, 89.99f, 90.0f})
    for (float y : {0.0f, 123.0f, -170.0f})
      for (float z : {0.0f, 35.0f, 300.0f}) {
        Quat q = Euler(x, y, z);
        Vec3 e = EulerAngles(q);
        // At a pitch of 90, yaw and roll turn about one axis, so (90, 123, 35) and (90, 88, 0) are
        // the same rotation. Hence rotations are compared here, not their angles.
        EXPECT_LT(Angle(q, Euler(e)), 0.05f) << x << " " << y << " " << z;
        for (int i = 0; i < 3; ++i) {
          EXPECT_GE(e[i], 0.0f);
          EXPECT_LT(e[i], 360.0f);
        }
      }
}

TEST(LookRotation, TurnsForwardAndKeepsUpright) {
  Vec3 dir = Normalize(Vec3(1, 0, 1));
  Quat q = LookRotation(dir);
  ExpectNear(q * vec3::forward, dir);
  ExpectNear(q * vec3::up, vec3::up);
  ExpectNear(EulerAngles(q), Vec3(0, 45, 0), 1e-3f);
  // Facing back has to be a half turn about up, which swaps right and left; a flip about the right
  // axis would leave right in place.
  ExpectNear(LookRotation(vec3::back) * vec3::right, vec3::left);
}

TEST(LookRotation, OfZeroIsIdentityAndAlongUpStillFacesThere) {
  ExpectNear(LookRotation(vec3::zero) * vec3::forward, vec3::forward);
  // Along up no roll counts as upright, so only the facing is checked.
  ExpectNear(LookRotation(vec3::up) * vec3::forward, vec3::up);
  ExpectNear(LookRotation(Vec3(0, -3, 0)) * vec3::forward, vec3::down);
}

TEST(Normalize, OfATinyVectorIsZero) {
  // Exact equality also rules out a NaN from dividing by zero length. The cut-off falls between
  // this length and the 0.00002 below.
  EXPECT_EQ(Normalize(Vec3(0.00001f, 0, 0)), Vec3(0));
  EXPECT_EQ(Normalize(Vec3(0)), Vec3(0));
  EXPECT_EQ(Normalize(Vec2(0, -0.000005f)), Vec2(0));
  ExpectNear(Normalize(Vec3(0.00002f, 0, 0)), vec3::right);
  ExpectNear(Normalize(Vec3(3, 0, 4)), Vec3(0.6f, 0, 0.8f));
}

TEST(Slerp, ClampsItsFactor) {
  Quat a = Identity(), b = Euler(0, 90, 0);
  // Unclamped, a factor of 2 would carry on to a yaw of 180.
  EXPECT_LT(Angle(Slerp(a, b, 2), b), 1e-3f);
  EXPECT_LT(Angle(Slerp(a, b, -1), a), 1e-3f);
  EXPECT_NEAR(EulerAngles(Slerp(a, b, 0.5f)).y, 45, 1e-3f);
}

TEST(Angles, DeltaAngleTakesTheShortWayRound) {
  EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
  // 540 is half a turn from 0, equally far both ways; the result is pinned to the positive side.
  EXPECT_FLOAT_EQ(DeltaAngle(0, 540), 180);
  EXPECT_FLOAT_EQ(Angle(vec3::forward, vec3::right), 90);
  EXPECT_FLOAT_EQ(SignedAngle(vec3::forward, vec3::right, vec3::up), 90);
  EXPECT_FLOAT_EQ(SignedAngle(vec3::forward, vec3::left, vec3::up), -90);
}

TEST(SmoothDamp, SettlesOnTheTargetWithoutOvershoot) {
  float x = 0, velocity = 0;
  // Negative means 5 is not reached yet, so only the first crossing is kept, to the nearest frame
  // after it.
  float halfway = -1;
  for (int frame = 1; frame <= 120; ++frame) {
    x = SmoothDamp(x, 10, velocity, 0.3f, 1 / 60.f);
    ASSERT_LE(x, 10.0f) << "frame " << frame;
    if (halfway < 0 && x >= 5) halfway = frame / 60.f;
  }
  EXPECT_NEAR(x, 10, 0.01f);
  // A critically damped spring covers half the way in about 0.84 of its smoothing time.
  EXPECT_NEAR(halfway, 0.3f * 0.84f, 0.02f);
}

TEST(SmoothDamp, OfVectorsAndAnglesAndWithASpeedLimit) {
  Vec3 p(0), v(0);
  for (int i = 0; i < 120; ++i) p = SmoothDamp(p, Vec3(0, 0, -4), v, 0.2f, 1 / 60.f);
  ExpectNear(p, Vec3(0, 0, -4), 1e-2f);

  // The short way from 350 to 10 is +20, and the result is not wrapped, so it settles at 370.
  float angle = 350, angleVelocity = 0;
  for (int i = 0; i < 120; ++i) angle = SmoothDampAngle(angle, 10, angleVelocity, 0.2f, 1 / 60.f);
  EXPECT_NEAR(angle, 370, 0.05f);  // went forward through 360, not back

  float x = 0, velocity = 0;
  x = SmoothDamp(x, 100, velocity, 0.1f, 0.5f, 2);
  EXPECT_LE(x, 1.0f + 1e-4f);  // two per second for half a second
}

TEST(SmoothDamp, StandsStillWhenNoTimePasses) {
  float velocity = 3;
  // Both the velocity and the distant target would move the value if any time passed.
  EXPECT_FLOAT_EQ(SmoothDamp(1, 5, velocity, 0.3f, 0), 1);
  Vec3 v(1, 0, 0);
  ExpectNear(SmoothDamp(Vec3(1), Vec3(5), v, 0.3f, 0), Vec3(1));
}

TEST(MoveTowards, StopsAtTheTarget) {
  EXPECT_FLOAT_EQ(MoveTowards(0, 1, 0.25f), 0.25f);
  // Only 0.1 is left, less than the step of 0.25, so it lands on 1 and not 1.15.
  EXPECT_FLOAT_EQ(MoveTowards(0.9f, 1, 0.25f), 1);
  ExpectNear(MoveTowards(Vec3(0), Vec3(0, 0, 10), 3), Vec3(0, 0, 3));
  ExpectNear(MoveTowards(Vec3(0), Vec3(0, 0, 1), 3), Vec3(0, 0, 1));
}

}  // namespace
