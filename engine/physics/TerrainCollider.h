#pragma once
// A height field: `samplesX` by `samplesZ` heights (metres, row by row along +X, rows along +Z)
// spread evenly over `size` (X and Z metres) from the object's origin, which is the corner of
// the first sample. Each cell is cut into two triangles along the diagonal from its +X corner
// to its +Z corner, as Bullet's height field cuts it; HeightAt and Triangles follow the same
// cut, so that what stands on the collider, what is drawn and what is walked agree.

#include <string>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class TerrainCollider : public Collider {
 public:
  int samplesX = 0;
  int samplesZ = 0;
  Vec2 size{0.0f};
  std::vector<float> heights;

  // Replace the samples; edits made straight to the fields are seen when their sizes change.
  void SetHeights(int newSamplesX, int newSamplesZ, const Vec2& newSize,
                  std::vector<float> newHeights);
  // Empty when the fields make a height field, else what is wrong with them.
  std::string Validate() const;
  // The surface's height at a point of the object's own (unscaled) XZ plane, clamped to the
  // field's edges; 0 when there is no field.
  float HeightAt(float x, float z) const;
  // The surface as triangles in the object's own space, clockwise seen from above.
  void Triangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;

  ShapeKey shapeKey() const override;
  Vec3 shapeCenter() const override;
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
  Vec3 LocalClosestPoint(const Vec3& p, const Vec3& scale) const override;
  bool solid() const override { return false; }

 private:
  bool Valid() const { return Validate().empty(); }
  Vec2 Spacing() const;
  float Sample(int x, int z) const { return heights[size_t(z) * samplesX + x]; }
  int version_ = 0;
};

}  // namespace engine
