#pragma once
// An axis-aligned box in world space.

#include "engine/core/Math.h"

namespace engine {

struct Aabb {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  // half the size

  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool Contains(const Vec3& p) const {
    return glm::all(glm::lessThanEqual(glm::abs(p - center), extents));
  }
  bool Intersects(const Aabb& o) const {
    return glm::all(glm::lessThanEqual(glm::abs(o.center - center), extents + o.extents));
  }
};

}  // namespace engine
