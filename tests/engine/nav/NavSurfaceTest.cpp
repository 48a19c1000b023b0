// The exact ground under a point: inside a walkable triangle, on its edges and corners, across
// the grid's cells, and nothing just beyond it.

#include <gtest/gtest.h>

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
