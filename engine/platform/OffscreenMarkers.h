#pragma once
// The off-screen marker overlay: objects registered with it are pointed at from the edge of
// the screen while they are out of view, by an icon and an arrow turned towards them. A
// renderer asks Place where each goes; nothing shows while everythingVisible is set (a screen
// covering the world).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

class OffscreenMarkers : public EngineSystem {
 public:
  // The look lives in the owner, which must outlive nothing: a marker whose owner is gone is
  // dropped, one whose owner is disabled or inactive is not drawn.
  struct Marker {
    Ref<Component> owner;
    const std::string* icon = nullptr;
    const std::string* arrow = nullptr;
    const Color* color = nullptr;
  };
  struct Placement {
    Vec2 center;       // of the icon, in pixels from the bottom left
    Vec2 arrowCenter;  // beside it, towards the object
    float angle = 0;   // of the arrow, radians anticlockwise from +x
    float size = 0;    // of the icon's side, in pixels
    std::string icon, arrow;
    Color color;
  };

  bool everythingVisible = false;

  void Register(Component& owner, const std::string& icon, const std::string& arrow,
                const Color& color);
  size_t count() const { return markers_.size(); }

  // Where the markers of objects out of view go on a screen of `width` x `height` pixels;
  // `toViewport` maps a world point to the camera's viewport (0..1 across, depth in z).
  std::vector<Placement> Place(const std::function<Vec3(const Vec3&)>& toViewport, int width,
                               int height);

 private:
  std::vector<Marker> markers_;
};

}  // namespace engine
