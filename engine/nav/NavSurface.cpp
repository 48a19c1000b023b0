/*
 * Answers height queries over walkable triangles through a hash grid of square cells in XZ. Build
 * drops triangles that are too steep and lists the others in each cell their box covers, so
 * HeightAt needs to search only the cell that holds the point. The cells store indices into
 * triangles_, so the two containers must be cleared and filled together.
 */
#include "engine/nav/NavSurface.h"

#include <cmath>

namespace engine {

void NavSurface::Clear() {
  triangles_.clear();
  cells_.clear();
}

void NavSurface::Build(const NavGeometry& geometry, float maxSlopeDegrees) {
  Clear();
  // The y of a unit normal is the cosine of its tilt: a limit of 45 degrees gives about 0.707, and
  // a smaller y is steeper.
  const float minUp = std::cos(maxSlopeDegrees * kDeg2Rad);
  for (size_t t = 0; t + 2 < geometry.indices.size(); t += 3) {
    Triangle tri{geometry.vertices[geometry.indices[t]], geometry.vertices[geometry.indices[t + 1]],
                 geometry.vertices[geometry.indices[t + 2]]};
    // Clockwise seen from above: the left-hand normal points up.
    Vec3 n = Normalize(glm::cross(tri.c - tri.a, tri.b - tri.a));
    if (n.y < minUp) continue;
    const float minX = std::min({tri.a.x, tri.b.x, tri.c.x});
    const float maxX = std::max({tri.a.x, tri.b.x, tri.c.x});
    const float minZ = std::min({tri.a.z, tri.b.z, tri.c.z});
    const float maxZ = std::max({tri.a.z, tri.b.z, tri.c.z});
    // Two coordinates at the edge tolerance reach twice its share of the extent beyond it.
    const float padX = 1e-3f * (maxX - minX) + 1e-4f;
    const float padZ = 1e-3f * (maxZ - minZ) + 1e-4f;
    tri.minX = minX - padX;
    tri.maxX = maxX + padX;
    tri.minZ = minZ - padZ;
    tri.maxZ = maxZ + padZ;
    const int index = static_cast<int>(triangles_.size());
    triangles_.push_back(tri);
    // floor keeps negative coordinates apart: x from -1 to 5 covers cells -1 to 1, where a plain
    // cast would start at 0.
    for (int x = int(std::floor(minX / kCell)); x <= int(std::floor(maxX / kCell)); ++x)
      for (int z = int(std::floor(minZ / kCell)); z <= int(std::floor(maxZ / kCell)); ++z)
        cells_[CellKey(x, z)].push_back(index);
  }
}

std::optional<float> NavSurface::HeightAt(float x, float z, float low, float high) const {
  auto it = cells_.find(CellKey(int(std::floor(x / kCell)), int(std::floor(z / kCell))));
  if (it == cells_.end()) return std::nullopt;
  std::optional<float> best;
  for (int index : it->second) {
    const Triangle& t = triangles_[index];
    if (x < t.minX || x > t.maxX || z < t.minZ || z > t.maxZ) continue;
    // Barycentric coordinates of (x, z) in the triangle's footprint.
    const float d = (t.b.z - t.c.z) * (t.a.x - t.c.x) + (t.c.x - t.b.x) * (t.a.z - t.c.z);
    // d is twice the footprint's signed area; a triangle seen edge-on has almost none and would
    // divide by zero.
    if (std::abs(d) < 1e-12f) continue;
    const float u = ((t.b.z - t.c.z) * (x - t.c.x) + (t.c.x - t.b.x) * (z - t.c.z)) / d;
    const float v = ((t.c.z - t.a.z) * (x - t.c.x) + (t.a.x - t.c.x) * (z - t.c.z)) / d;
    const float w = 1 - u - v;
    constexpr float kEdge = -1e-4f;
    if (u < kEdge || v < kEdge || w < kEdge) continue;
    const float y = u * t.a.y + v * t.b.y + w * t.c.y;
    if (y >= low && y <= high && (!best || y > *best)) best = y;
  }
  return best;
}

}  // namespace engine
