#include "engine/nav/NavSurface.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
int CellOf(float v, float cell) {
  return static_cast<int>(std::floor(v / cell));
}
}  // namespace

// Whether the footprint of `t`, widened by `pad`, reaches into the box: the box lies wholly
// beyond none of its edges. Long slanted triangles (a road, half a square) then stay out of
// the cells their bounding box only passes over.
bool NavSurface::Reaches(const Triangle& t, float pad, float x0, float z0, float x1, float z1) {
  x0 -= pad;
  z0 -= pad;
  x1 += pad;
  z1 += pad;
  const Vec3* corners[3] = {&t.a, &t.b, &t.c};
  for (int e = 0; e < 3; ++e) {
    const Vec3& p = *corners[e];
    const Vec3& q = *corners[(e + 1) % 3];
    const Vec3& r = *corners[(e + 2) % 3];
    auto side = [&](float x, float z) { return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x); };
    const float inside = side(r.x, r.z);
    bool beyond = true;
    for (float x : {x0, x1})
      for (float z : {z0, z1}) beyond = beyond && side(x, z) * inside < 0;
    if (beyond) return false;
  }
  return true;
}

void NavSurface::Clear() {
  planes_.clear();
  cellStart_.clear();
  cellTriangles_.clear();
  originX_ = originZ_ = columns_ = rows_ = 0;
}

void NavSurface::Build(const NavGeometry& geometry, float maxSlopeDegrees) {
  Clear();
  std::vector<Triangle> triangles;
  std::vector<float> pads;
  const float minUp = std::cos(maxSlopeDegrees * kDeg2Rad);
  for (size_t t = 0; t + 2 < geometry.indices.size(); t += 3) {
    Triangle tri{geometry.vertices[geometry.indices[t]], geometry.vertices[geometry.indices[t + 1]],
                 geometry.vertices[geometry.indices[t + 2]]};
    // Clockwise seen from above: the left-hand normal points up.
    Vec3 n = Normalize(glm::cross(tri.c - tri.a, tri.b - tri.a));
    if (n.y < minUp) continue;
    tri.d = (tri.b.z - tri.c.z) * (tri.a.x - tri.c.x) + (tri.c.x - tri.b.x) * (tri.a.z - tri.c.z);
    // Seen from above it has no area: no point lies inside.
    if (std::abs(tri.d) < 1e-12f) continue;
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
    triangles.push_back(tri);
    pads.push_back(std::max(padX, padZ));
  }
  if (triangles.empty()) return;

  // Each triangle goes into every cell its padded footprint reaches, so that a point on the
  // line between two cells finds it from either.
  float minX = INFINITY, minZ = INFINITY, maxX = -INFINITY, maxZ = -INFINITY;
  for (const Triangle& t : triangles) {
    minX = std::min(minX, t.minX);
    minZ = std::min(minZ, t.minZ);
    maxX = std::max(maxX, t.maxX);
    maxZ = std::max(maxZ, t.maxZ);
  }
  constexpr float kMaxCells = 1 << 22;
  cell_ = 0.5f;
  while ((maxX - minX) / cell_ * ((maxZ - minZ) / cell_) > kMaxCells) cell_ *= 2;
  const int x0 = CellOf(minX, cell_), z0 = CellOf(minZ, cell_);
  const int x1 = CellOf(maxX, cell_), z1 = CellOf(maxZ, cell_);
  originX_ = x0;
  originZ_ = z0;
  columns_ = x1 - x0 + 1;
  rows_ = z1 - z0 + 1;
  auto forCells = [&](size_t i, auto&& visit) {
    const Triangle& t = triangles[i];
    for (int z = CellOf(t.minZ, cell_); z <= CellOf(t.maxZ, cell_); ++z)
      for (int x = CellOf(t.minX, cell_); x <= CellOf(t.maxX, cell_); ++x)
        if (Reaches(t, pads[i], x * cell_, z * cell_, (x + 1) * cell_, (z + 1) * cell_))
          visit(size_t(z - originZ_) * size_t(columns_) + size_t(x - originX_));
  };
  cellStart_.assign(size_t(columns_) * size_t(rows_) + 1, 0);
  for (size_t i = 0; i < triangles.size(); ++i)
    forCells(i, [&](size_t cell) { ++cellStart_[cell + 1]; });
  for (size_t i = 1; i < cellStart_.size(); ++i) cellStart_[i] += cellStart_[i - 1];
  cellTriangles_.resize(cellStart_.back());
  std::vector<uint32_t> filled(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t i = 0; i < triangles.size(); ++i) {
    const Triangle& t = triangles[i];
    forCells(i, [&](size_t cell) {
      cellTriangles_[filled[cell]++] = {t.minX, t.maxX, t.minZ, t.maxZ, uint32_t(i)};
    });
  }
  planes_.reserve(triangles.size());
  for (const Triangle& t : triangles)
    planes_.push_back({t.c.x, t.c.z, t.b.z - t.c.z, t.c.x - t.b.x, t.c.z - t.a.z, t.a.x - t.c.x,
                       t.d, t.a.y, t.b.y, t.c.y});
}

std::optional<float> NavSurface::HeightAt(float x, float z, float low, float high) const {
  // Compared before the cast: a point far off (or not a number) has no cell.
  const float cx = std::floor(x / cell_) - float(originX_);
  const float cz = std::floor(z / cell_) - float(originZ_);
  if (!(cx >= 0 && cz >= 0 && cx < float(columns_) && cz < float(rows_))) return std::nullopt;
  const size_t cell = size_t(cz) * size_t(columns_) + size_t(cx);
  std::optional<float> best;
  const Entry* end = cellTriangles_.data() + cellStart_[cell + 1];
  for (const Entry* e = cellTriangles_.data() + cellStart_[cell]; e != end; ++e) {
    if (x < e->minX || x > e->maxX || z < e->minZ || z > e->maxZ) continue;
    const Plane& t = planes_[e->plane];
    // Barycentric coordinates of (x, z) in the triangle's footprint.
    const float u = (t.bzcz * (x - t.cx) + t.cxbx * (z - t.cz)) / t.d;
    const float v = (t.czaz * (x - t.cx) + t.axcx * (z - t.cz)) / t.d;
    const float w = 1 - u - v;
    constexpr float kEdge = -1e-4f;
    if (u < kEdge || v < kEdge || w < kEdge) continue;
    const float y = u * t.ay + v * t.by + w * t.cy;
    if (y >= low && y <= high && (!best || y > *best)) best = y;
  }
  return best;
}

}  // namespace engine
