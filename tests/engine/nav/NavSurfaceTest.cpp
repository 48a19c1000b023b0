// The exact ground under a point: inside a walkable triangle, on its edges and corners, across
// the grid's cells, and nothing just beyond it.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavSurface.h"

namespace engine {
namespace {

// Clockwise seen from above, as NavGeometry wants them.
struct Sloped {
  Vec3 a, b, c;
};

// Height of the plane through the triangle at (x, z).
float PlaneHeight(const Sloped& t, float x, float z) {
  const Vec3 n = glm::cross(t.c - t.a, t.b - t.a);
  return t.a.y - (n.x * (x - t.a.x) + n.z * (z - t.a.z)) / n.y;
}

TEST(NavSurfaceTest, FindsTheTriangleUnderEveryPointOfItAndNothingBeyond) {
  // One spans several cells of the grid and leans; the other is a sliver of a few centimetres.
  const Sloped large{{-5, 1, -5}, {9, 2, -5}, {-5, 0.5f, 9}};
  const Sloped small{{20.0f, 3, 20.0f}, {20.05f, 3.01f, 20.0f}, {20.0f, 3.02f, 20.05f}};
  NavGeometry geometry;
  for (const Sloped& t : {large, small}) geometry.AddTriangle(t.a, t.b, t.c);
  NavSurface surface;
  surface.Build(geometry, 45);

  struct Case {
    const char* what;
    const Sloped& on;
    float x, z;
    bool found;
  };
  const Case cases[] = {
      {"inside the large one", large, 0, 0, true},
      {"in a far cell of it", large, 7.9f, -4.5f, true},
      {"on its corner", large, 9, -5, true},
      {"on its other corner", large, -5, 9, true},
      {"on its long edge", large, 2, 2, true},
      {"on its straight edge", large, -5, 3, true},
      {"just beyond the long edge", large, 2.02f, 2.02f, false},
      {"just beyond the straight edge", large, -5.02f, 3, false},
      {"inside the sliver", small, 20.01f, 20.01f, true},
      {"on the sliver's far corner", small, 20.05f, 20.0f, true},
      {"on the sliver's edge", small, 20.025f, 20.025f, true},
      {"just beyond the sliver", small, 20.03f, 20.03f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<float> y = surface.HeightAt(c.x, c.z, -10, 10);
    ASSERT_EQ(y.has_value(), c.found);
    if (c.found) {
      EXPECT_NEAR(*y, PlaneHeight(c.on, c.x, c.z), 1e-4f);
    }
  }
}

TEST(NavSurfaceTest, FindsALongSlantedStripAlongAllOfItAndNothingBesideIt) {
  // A road 60 m long and 0.5 m wide, slanted across many cells of the grid: every point on it
  // or on its edges is found whichever cell it falls in, and points just beside it are not.
  const Vec3 from(-30, 0, -20), to(30, 1, 25);
  const Vec3 along = glm::normalize(to - from);
  const Vec3 side = glm::normalize(Vec3(along.z, 0, -along.x)) * 0.25f;
  NavGeometry geometry;
  geometry.AddTriangle(from - side, from + side, to + side);
  geometry.AddTriangle(from - side, to + side, to - side);
  NavSurface surface;
  surface.Build(geometry, 45);

  for (int i = 0; i <= 200; ++i) {
    const Vec3 p = from + (to - from) * (i / 200.0f);
    SCOPED_TRACE(testing::Message() << "at " << p.x << ", " << p.z);
    for (float offset : {0.0f, 0.999f, -0.999f})
      EXPECT_TRUE(surface.HeightAt(p.x + side.x * offset, p.z + side.z * offset, -10, 10));
    for (float offset : {1.1f, -1.1f})
      EXPECT_FALSE(surface.HeightAt(p.x + side.x * offset, p.z + side.z * offset, -10, 10));
  }
  EXPECT_FALSE(surface.HeightAt(1e9f, 0, -10, 10)) << "far off the grid";
  EXPECT_FALSE(surface.HeightAt(NAN, 0, -10, 10)) << "not a number";
}

TEST(NavSurfaceTest, TakesTheHighestFloorWithinTheBandAndLeavesOutSteepOnes) {
  NavGeometry geometry;
  geometry.AddTriangle({0, 0, 0}, {4, 0, 0}, {0, 0, 4});   // the ground
  geometry.AddTriangle({0, 3, 0}, {4, 3, 0}, {0, 3, 4});   // a floor above it
  geometry.AddTriangle({0, 6, 0}, {4, 6, 0}, {0, 12, 4});  // a ramp too steep to walk
  NavSurface surface;
  surface.Build(geometry, 45);

  struct Case {
    float low, high;
    std::optional<float> y;
  };
  const Case cases[] = {{-1, 10, 3.0f}, {-1, 1, 0.0f}, {1, 2, std::nullopt}, {5, 10, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "band " << c.low << " to " << c.high);
    EXPECT_EQ(surface.HeightAt(1, 1, c.low, c.high), c.y);
  }
}

}  // namespace
}  // namespace engine
