#pragma once
// A ribbon left behind a moving object: a point is added each time the object has moved
// `minVertexDistance`, lives `time` seconds, and narrows and fades from the start to the end
// width and colour as it ages.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

class TrailRenderer : public Component {
 public:
  float time = 0.5f;
  float startWidth = 0.1f;
  float endWidth = 0.0f;
  Color startColor{1.0f, 1.0f, 0.8f, 1.0f};
  Color endColor{1.0f, 1.0f, 0.8f, 0.0f};
  float minVertexDistance = 0.1f;
  bool emitting = true;
  bool autodestruct = false;  // destroys the object once its trail has faded away
  RenderMode blend = RenderMode::Transparent;

  struct Point {
    Vec3 position;
    double birth;  // game time
  };

  void Clear() { points_.clear(); }
  int positionCount() const { return int(points_.size()); }
  Vec3 GetPosition(int index) const { return points_.at(index).position; }
  const std::vector<Point>& points() const { return points_; }
  // 0 for a point just added, 1 for one about to vanish.
  float AgeFraction(const Point& p) const;
  float WidthAt(const Point& p) const;
  Color ColorAt(const Point& p) const;

  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  std::vector<Point> points_;
  bool hadPoints_ = false;
};

}  // namespace engine
