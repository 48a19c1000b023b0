#pragma once
// The walkable triangles of the geometry in a grid, for the exact height of the ground under a
// point. The mesh Recast builds rounds heights up to its voxels (a tenth of a metre or two);
// agents stand on the real surface instead.

#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavGeometry.h"

namespace engine {

class NavSurface {
 public:
  void Build(const NavGeometry& geometry, float maxSlopeDegrees);
  void Clear();
  // The highest walkable surface straight below or above (x, z) with a height in [low, high].
  std::optional<float> HeightAt(float x, float z, float low, float high) const;

 private:
  struct Triangle {
    Vec3 a, b, c;
    // The footprint's box, a little wider than the edge tolerance: most triangles of a cell
    // are passed over on four comparisons.
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
  };
  static constexpr float kCell = 4;
  static long long CellKey(int x, int z) {
    return (static_cast<long long>(x) << 32) ^ (z & 0xffffffffll);
  }

  std::vector<Triangle> triangles_;
  std::unordered_map<long long, std::vector<int>> cells_;
};

}  // namespace engine
