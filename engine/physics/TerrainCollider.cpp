/*
 * Turns a grid of heights into a Bullet height field and answers height, triangle and
 * closest-point queries on the same grid. The queries and CreateShape validate the fields first,
 * so the code after that check can count on two samples per axis, a matching number of heights and
 * a positive size. Bullet centres its field on the middle of its box, while the samples start at a
 * corner; shapeCenter carries the offset between the two.
 */
#include "engine/physics/TerrainCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflection.h"

namespace engine {

LR_COMPONENT(TerrainCollider) {
  type.Base<Collider>();
  type.Field("samplesX", &TerrainCollider::samplesX);
  type.Field("samplesZ", &TerrainCollider::samplesZ);
  type.Field("size", &TerrainCollider::size);
  type.Field("heights", &TerrainCollider::heights);
}

namespace {

// Bullet reads the heights where they lie: the shape keeps its own copy.
class OwnedHeightfieldShape : public btHeightfieldTerrainShape {
 public:
  // The base is built before data_, so it takes the pointer while `data` still owns the buffer;
  // moving the vector then hands over that same buffer. The 1 makes Y the up axis, and false keeps
  // the diagonal that HeightAt and Triangles use.
  OwnedHeightfieldShape(int w, int l, std::vector<float> data, float lo, float hi)
      : btHeightfieldTerrainShape(w, l, data.data(), lo, hi, 1, false), data_(std::move(data)) {}

 private:
  std::vector<float> data_;  // moved, so the pointer handed to the base stays good
};

// A flat field would have a box of no height around it, which rays slip past.
constexpr float kMinThickness = 0.01f;

}  // namespace

void TerrainCollider::SetHeights(int newSamplesX, int newSamplesZ, const Vec2& newSize,
                                 std::vector<float> newHeights) {
  samplesX = newSamplesX;
  samplesZ = newSamplesZ;
  size = newSize;
  heights = std::move(newHeights);
  // Changes the shape key even when the new samples have the same counts and size as the old.
  ++version_;
}

std::string TerrainCollider::Validate() const {
  if (samplesX < 2 || samplesZ < 2)
    return "a height field needs at least 2 x 2 samples, has " + std::to_string(samplesX) + " x " +
           std::to_string(samplesZ);
  // Both counts are known to be at least 2 here, so the casts to size_t cannot wrap a negative
  // number.
  if (heights.size() != size_t(samplesX) * size_t(samplesZ))
    return std::to_string(heights.size()) + " heights for " + std::to_string(samplesX) + " x " +
           std::to_string(samplesZ) + " samples";
  // Written as a negated test so that NaN fails it too.
  if (!(size.x > 0 && size.y > 0)) return "its size must be positive";
  for (float h : heights)
    if (!std::isfinite(h)) return "a height is not a finite number";
  return {};
}

Vec2 TerrainCollider::Spacing() const {
  // There is one gap fewer than samples: 3 samples over 10 metres lie 5 apart. Needs a valid
  // field, since a single sample would divide by zero.
  return {size.x / float(samplesX - 1), size.y / float(samplesZ - 1)};
}

float TerrainCollider::HeightAt(float x, float z) const {
  if (!Valid()) return 0;
  const Vec2 d = Spacing();
  const float gx = std::clamp(x / d.x, 0.0f, float(samplesX - 1));
  const float gz = std::clamp(z / d.y, 0.0f, float(samplesZ - 1));
  // The last sample belongs to the cell before it, so that ix + 1 stays in the grid: with 3
  // samples, gx = 2 gives ix = 1 and u = 1.
  const int ix = std::min(int(gx), samplesX - 2), iz = std::min(int(gz), samplesZ - 2);
  const float u = gx - float(ix), v = gz - float(iz);
  const float h00 = Sample(ix, iz), h10 = Sample(ix + 1, iz);
  const float h01 = Sample(ix, iz + 1), h11 = Sample(ix + 1, iz + 1);
  // The cell's two triangles meet on the diagonal from its +X corner to its +Z corner.
  if (u + v <= 1) return h00 + u * (h10 - h00) + v * (h01 - h00);
  // The far triangle is measured back from h11. On the diagonal, where u + v = 1, both formulas
  // give u * h10 + v * h01, so the surface has no step.
  return h11 + (1 - u) * (h01 - h11) + (1 - v) * (h10 - h11);
}

void TerrainCollider::Triangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
  vertices.clear();
  indices.clear();
  if (!Valid()) return;
  const Vec2 d = Spacing();
  vertices.reserve(heights.size());
  for (int z = 0; z < samplesZ; ++z)
    for (int x = 0; x < samplesX; ++x) vertices.push_back({x * d.x, Sample(x, z), z * d.y});
  indices.reserve(size_t(samplesX - 1) * size_t(samplesZ - 1) * 6);
  for (int z = 0; z + 1 < samplesZ; ++z)
    for (int x = 0; x + 1 < samplesX; ++x) {
      // In a grid 3 samples wide the first cell has a = 0, b = 1, c = 3, e = 4; its two triangles
      // share the edge b-c.
      const int a = z * samplesX + x, b = a + 1, c = a + samplesX, e = c + 1;
      indices.insert(indices.end(), {a, b, c, b, e, c});
    }
}

Collider::ShapeKey TerrainCollider::shapeKey() const {
  return {float(samplesX),       float(samplesZ), size.x, size.y,
          float(heights.size()), float(version_), 0,      0};
}

Vec3 TerrainCollider::shapeCenter() const {
  if (!Valid()) return Vec3(0.0f);
  auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
  // The height range must match the one in CreateShape, thickness included, or the surface would
  // sit off its heights. A flat field at 2 has its centre at 2.005.
  return {size.x * 0.5f, (*lo + std::max(*hi, *lo + kMinThickness)) * 0.5f, size.y * 0.5f};
}

std::unique_ptr<btCollisionShape> TerrainCollider::CreateShape(const Vec3& scale) const {
  if (samplesX == 0 && samplesZ == 0 && heights.empty()) return nullptr;  // not filled yet
  if (std::string fault = Validate(); !fault.empty()) {
    Log::Error("TerrainCollider on '" + gameObject().name + "': " + fault + "; it has no shape");
    return nullptr;
  }
  auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
  const float low = *lo, high = std::max(*hi, *lo + kMinThickness);
  auto shape = std::make_unique<OwnedHeightfieldShape>(samplesX, samplesZ, heights, low, high);
  const Vec2 d = Spacing();
  // Bullet puts neighbouring samples one unit apart, so X and Z take the spacing as well as the
  // object's scale; heights are already in metres and take the scale alone.
  shape->setLocalScaling(btVector3(d.x * scale.x, scale.y, d.y * scale.z));
  return shape;
}

Vec3 TerrainCollider::LocalClosestPoint(const Vec3& p, const Vec3& scale) const {
  if (!Valid()) return p;
  // Near enough for a height field seen from above: the surface straight below or above.
  const Vec3 center = shapeCenter() * scale;
  // `p` is relative to the scaled centre; adding the centre gives coordinates from the first
  // sample's corner, and the return line undoes it.
  const Vec3 corner = p + center;
  const float x = std::clamp(corner.x, 0.0f, size.x * scale.x);
  const float z = std::clamp(corner.z, 0.0f, size.y * scale.z);
  const float y = HeightAt(x / scale.x, z / scale.z) * scale.y;
  return Vec3(x, y, z) - center;
}

}  // namespace engine
