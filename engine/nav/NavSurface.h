#pragma once
// The walkable triangles of the geometry in a grid, for the exact height of the ground under a
// point. The mesh Recast builds rounds heights up to its voxels (a tenth of a metre or two);
// agents stand on the real surface instead.

#include <cstdint>
#include <optional>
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
    float d = 0;  // the denominator of the barycentric coordinates
  };
  // What a height needs of a triangle: the differences of the barycentric coordinates worked
  // out once (the same values HeightAt would compute) and the corners' heights.
  struct Plane {
    float cx, cz;
    float bzcz, cxbx, czaz, axcx;
    float d;
    float ay, by, cy;
  };
  // A triangle in a cell's list carries its box, so that the ones passed over cost no look-up.
  struct Entry {
    float minX, maxX, minZ, maxZ;
    uint32_t plane;
  };
  static bool Reaches(const Triangle& t, float pad, float x0, float z0, float x1, float z1);

  float cell_ = 0.5f;  // metres; wider where the geometry spreads over kilometres

  std::vector<Plane> planes_;
  // The cells over the footprint of all triangles, row by row; the triangles of cell i are
  // cellTriangles_[cellStart_[i]] up to cellTriangles_[cellStart_[i + 1]].
  int originX_ = 0, originZ_ = 0, columns_ = 0, rows_ = 0;
  std::vector<uint32_t> cellStart_;
  std::vector<Entry> cellTriangles_;
};

}  // namespace engine
