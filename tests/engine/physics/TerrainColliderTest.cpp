// A height field: rays and bodies meet the surface that HeightAt describes, whatever the
// object's place and scale, and faulty samples give no shape but a message.

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/TerrainCollider.h"

namespace engine::testing {
namespace {

// A hill 4 m high in the middle of a 20 x 20 m field, one sample a metre.
std::vector<float> Hill(int n, float spacing) {
  // The samples go row by row with x running fastest, so the one at (x, z) is h[z * n + x]; a
  // different order would go unnoticed on this hill, which is the same along both axes.
  std::vector<float> h;
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      const float dx = x * spacing - 10, dz = z * spacing - 10;
      h.push_back(4 * std::exp(-(dx * dx + dz * dz) / 18));
    }
  return h;
}

class TerrainColliderTest : public PhysicsTest {
 protected:
  // The corner is the field's lowest x and z, not its middle, so the hilltop lies 10 m in along
  // both axes before scaling.
  TerrainCollider& Field(const Vec3& corner, const Vec3& scale = Vec3(1)) {
    GameObject& o = Object("Field", corner);
    o.transform().SetLocalScale(scale);
    auto* field = o.AddComponent<TerrainCollider>();
    // The 21 samples bound 20 cells, which makes them 1 m apart over a size of 20 and matches the
    // spacing given to Hill.
    field->SetHeights(21, 21, {20, 20}, Hill(21, 1));
    return *field;
  }
};

TEST_F(TerrainColliderTest, HeightAtFollowsTheSamplesAndCutsCellsAlongOneDiagonal) {
  TerrainCollider& field = Field(Vec3(0));
  EXPECT_FLOAT_EQ(field.HeightAt(10, 10), 4) << "the top is a sample";
  EXPECT_FLOAT_EQ(field.HeightAt(-5, -5), field.heights[0]) << "clamped to the corner";
  // In the cell from (10, 10): the +X and +Z corners are equal, so the diagonal between them
  // is flat, and points on it read the same height whichever triangle they fall in.
  const float corner = field.HeightAt(11, 10);
  // The other diagonal would give the mean of 4 and 3.579, about 3.790, against 3.784 here, so the
  // tight tolerance tells the two cuts apart.
  EXPECT_NEAR(field.HeightAt(10.5f, 10.5f), corner, 1e-5f);
  // This point is on the triangle that holds the top: it goes 0.2 of the way towards both equal
  // corners, so it drops by 0.4 of the difference, to about 3.914.
  EXPECT_NEAR(field.HeightAt(10.2f, 10.2f), 4 + 0.4f * (corner - 4), 1e-4f);
}

struct RayCase {
  const char* name;
  Vec3 corner;
  Vec3 scale;
};

class TerrainRayTest : public TerrainColliderTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(TerrainRayTest, ARayStraightDownLandsOnTheSurface) {
  const RayCase& c = GetParam();
  TerrainCollider& field = Field(c.corner, c.scale);
  // This brings the new field to the queries without running a frame.
  Physics::SyncTransforms();
  for (float x : {0.5f, 3.3f, 8.9f, 10.0f, 12.7f, 19.5f})
    for (float z : {0.5f, 6.1f, 10.0f, 10.4f, 17.2f}) {
      const Vec3 above = c.corner + Vec3(x * c.scale.x, 50, z * c.scale.z);
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(above, vec3::down, hit, 100)) << x << ", " << z;
      EXPECT_EQ(hit.collider, &field);
      // HeightAt works in the field's own measures, so x and z go in unscaled and the result is
      // scaled and raised here. Stretched, the top is at 1 + 4 * 0.5 = 3.
      EXPECT_NEAR(hit.point.y, c.corner.y + field.HeightAt(x, z) * c.scale.y, 2e-3f)
          << x << ", " << z;
      // The hill is steepest 3 m from its top, with a slope of about 0.81 and a normal y near
      // 0.78, so the limit leaves room and still refuses a normal that points down or sideways.
      EXPECT_GT(hit.normal.y, 0.4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, TerrainRayTest,
                         ::testing::Values(RayCase{"AtTheOrigin", Vec3(0), Vec3(1)},
                                           RayCase{"MovedAndLowered", Vec3(-30, -2, 12), Vec3(1)},
                                           RayCase{"Stretched", Vec3(5, 1, -5),
                                                   Vec3(2, 0.5f, 1.5f)}),
                         [](const auto& test) { return std::string(test.param.name); });

// At z 10 the hill reaches the ray's height of 1 about 5 m from its top, near x 5, which lies well
// within the limits below.
TEST_F(TerrainColliderTest, ARaySidewaysStrikesTheHillsFlank) {
  Field(Vec3(0));
  Physics::SyncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-5, 1, 10}, vec3::right, hit, 30));
  EXPECT_GT(hit.point.x, 3);
  EXPECT_LT(hit.point.x, 10);
  EXPECT_LT(hit.normal.x, 0) << "the flank faces the ray";
}

TEST_F(TerrainColliderTest, ABallDroppedOnTheHillComesToRestOnTheFieldNotThroughIt) {
  TerrainCollider& field = Field(Vec3(0));
  GameObject& ball = Object("Ball", {3, 8, 3});
  ball.AddComponent<SphereCollider>()->radius = 0.5f;
  ball.AddComponent<Rigidbody>();
  // These are 5 seconds of play, in which the ball falls and may roll, so its height is compared
  // with the field wherever it ends up.
  for (int i = 0; i < 300; ++i) engine.Frame(1 / 60.f);
  const Vec3 at = ball.transform().position();
  // On level ground the centre of a ball of radius 0.5 rests 0.5 up, and on a slope somewhat more
  // when measured straight up. The limits of 0.3 and 0.8 allow for that and still catch a ball
  // that sank in or hangs above.
  EXPECT_GT(at.y, field.HeightAt(at.x, at.z) + 0.3f);
  EXPECT_LT(at.y, field.HeightAt(at.x, at.z) + 0.8f);
}

// The heights member is how many samples are handed over, not their values. Each case breaks one
// rule and keeps the others: OneRow has the 4 heights that 4 x 1 asks for, and TooFewHeights has 8
// where 3 x 3 needs 9.
struct FaultCase {
  const char* name;
  int samplesX, samplesZ;
  Vec2 size;
  size_t heights;
  const char* message;
};

class TerrainFaultTest : public TerrainColliderTest,
                         public ::testing::WithParamInterface<FaultCase> {};

TEST_P(TerrainFaultTest, FaultySamplesGiveNoShapeAndSayWhy) {
  const FaultCase& c = GetParam();
  auto* field = Object("Broken", Vec3(0)).AddComponent<TerrainCollider>();
  field->SetHeights(c.samplesX, c.samplesZ, c.size, std::vector<float>(c.heights, 1.0f));
  Physics::SyncTransforms();
  EXPECT_FALSE(Physics::Raycast({1, 10, 1}, vec3::down, 20));
  EXPECT_TRUE(engine.log().Contains("TerrainCollider on 'Broken': " + std::string(c.message)))
      << (engine.log().lines().empty() ? "" : engine.log().lines().back());
  // The samples handed over are all 1, so a height of 0 shows that a refused field does not answer
  // from them.
  EXPECT_EQ(field->HeightAt(1, 1), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TerrainFaultTest,
    ::testing::Values(FaultCase{"OneRow", 4, 1, {4, 4}, 4, "a height field needs at least 2 x 2"},
                      FaultCase{"TooFewHeights", 3, 3, {4, 4}, 8, "8 heights for 3 x 3 samples"},
                      FaultCase{"NoSize", 2, 2, {0, 4}, 4, "its size must be positive"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace engine::testing
