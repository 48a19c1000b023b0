// The off-screen marker overlay: where the marker of an object out of view goes on the
// screen's edge, and when it shows at all.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/OffscreenMarkers.h"

namespace {

using namespace engine;

class Target : public Component {};

class OffscreenMarkersTest : public testing::Test {
 protected:
  OffscreenMarkersTest() {
    target = engine.scene().CreateObject("Base").AddComponent<Target>();
    markers.Register(*target, icon, arrow, color);
  }
  // A camera that sees the world's x and y as the viewport's, in front of it for z > 0.
  std::vector<OffscreenMarkers::Placement> PlaceAt(const Vec3& at) {
    target->transform().SetPosition(at);
    return markers.Place([](const Vec3& w) { return w; }, 1280, 720);
  }

  Engine engine;
  OffscreenMarkers markers;
  Target* target = nullptr;
  std::string icon = "marker_base", arrow = "marker_arrow";
  Color color{1, 0.5f, 0, 1};
};

TEST_F(OffscreenMarkersTest, AnObjectInViewHasNoMarker) {
  EXPECT_TRUE(PlaceAt({0.5f, 0.5f, 3}).empty());
  EXPECT_TRUE(PlaceAt({0.01f, 0.99f, 3}).empty());
}

TEST_F(OffscreenMarkersTest, AnObjectOutOfViewIsPointedAtFromTheEdgeTowardsIt) {
  struct Case {
    Vec3 at;
    Vec2 center;
    float angle;
  };
  const float size = 720 * 0.085f * 1.2f;  // the icon's side and its arrow's room
  const float pi = std::numbers::pi_v<float>;
  for (const Case& c : {
           Case{{-2, 0.5f, 3}, {size, 360}, pi},           // left
           Case{{0.5f, 3, 3}, {640, 720 - size}, pi / 2},  // above
           Case{{3, 0.5f, -3}, {size, 360}, pi},           // behind, right: mirrored
           Case{{0.5f, 0.5f, -3}, {640, size}, -pi / 2},   // straight behind
       }) {
    SCOPED_TRACE(testing::Message() << c.at.x << " " << c.at.y << " " << c.at.z);
    auto placed = PlaceAt(c.at);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(placed[0].center.x, c.center.x, 0.01f);
    EXPECT_NEAR(placed[0].center.y, c.center.y, 0.01f);
    EXPECT_NEAR(std::cos(placed[0].angle), std::cos(c.angle), 1e-4f);
    EXPECT_NEAR(std::sin(placed[0].angle), std::sin(c.angle), 1e-4f);
    EXPECT_GT(glm::dot(placed[0].arrowCenter - placed[0].center,
                       Vec2(std::cos(c.angle), std::sin(c.angle))),
              0);
    EXPECT_EQ(placed[0].icon, "marker_base");
    EXPECT_EQ(placed[0].arrow, "marker_arrow");
    EXPECT_EQ(placed[0].color, color);
  }
}

TEST_F(OffscreenMarkersTest, NothingShowsForAHiddenOwnerOrWhileEverythingCountsAsVisible) {
  const Vec3 away(-2, 0.5f, 3);
  target->SetEnabled(false);
  EXPECT_TRUE(PlaceAt(away).empty());
  target->SetEnabled(true);
  markers.everythingVisible = true;
  EXPECT_TRUE(PlaceAt(away).empty());
  markers.everythingVisible = false;
  EXPECT_EQ(PlaceAt(away).size(), 1u);
  engine.scene().Destroy(target->gameObject());
  engine.Frame(1 / 60.f);
  EXPECT_TRUE(markers.Place([](const Vec3& w) { return w; }, 1280, 720).empty());
  EXPECT_EQ(markers.count(), 0u);
}

}  // namespace
