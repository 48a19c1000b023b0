/*
 * Works out where to draw an icon and arrow at the screen's edge for each registered component
 * that is out of view. Register adds markers; Place drops those whose owner is gone, then projects
 * the rest.
 */
#include "engine/platform/OffscreenMarkers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

// Keeps the addresses of the strings and colour, so they must outlive the marker; Place copies
// their current values.
void OffscreenMarkers::Register(Component& owner, const std::string& icon, const std::string& arrow,
                                const Color& color) {
  markers_.push_back({Ref<Component>(owner), &icon, &arrow, &color});
}

std::vector<OffscreenMarkers::Placement> OffscreenMarkers::Place(
    const std::function<Vec3(const Vec3&)>& toViewport, int width, int height) {
  std::erase_if(markers_, [](const Marker& m) { return !m.owner; });
  std::vector<Placement> placed;
  if (everythingVisible || width <= 0 || height <= 0) return placed;
  const Vec2 screen(static_cast<float>(width), static_cast<float>(height));
  const float size = screen.y * 0.085f;
  const Vec2 half = screen * 0.5f;
  // The icon keeps clear of the edge by a little more than its size, room for its arrow.
  const Vec2 reach = half - Vec2(size * 1.2f);
  for (const Marker& m : markers_) {
    if (!m.owner->isActiveAndEnabled()) continue;
    const Vec3 v = toViewport(m.owner->transform().position());
    const bool inView = v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
    if (inView) continue;
    // Scaled to pixels, so that the angle is right on a screen that is not square.
    Vec2 direction = (Vec2(v.x, v.y) - Vec2(0.5f)) * screen;
    // Behind the camera the projection is mirrored.
    if (v.z <= 0) direction = -direction;
    // A target straight behind has no direction of its own; it is shown at the bottom.
    if (glm::length(direction) < 1e-3f) direction = Vec2(0, -1);
    // The smaller ratio meets the nearer border. At 2000x1000, size is 85 and reach (898, 398);
    // viewport (1.5, 0.5) gives direction (2000, 0), scale 0.449 and centre (1898, 500).
    const float scale = std::min(reach.x / std::max(std::fabs(direction.x), 1e-6f),
                                 reach.y / std::max(std::fabs(direction.y), 1e-6f));
    Placement p;
    p.center = half + direction * scale;
    const Vec2 unit = glm::normalize(direction);
    p.arrowCenter = p.center + unit * (size * 0.72f);
    p.angle = std::atan2(unit.y, unit.x);
    p.size = size;
    p.icon = *m.icon;
    p.arrow = *m.arrow;
    p.color = *m.color;
    placed.push_back(p);
  }
  return placed;
}

}  // namespace engine
