#pragma once
// Static triangles, three indices into `vertices` per triangle, in the object's space. Meant
// for level geometry: on a moving body it behaves as its bounding box for inertia.

#include <string>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;
  std::vector<int> indices;

  // Replace the triangles; edits made straight to the lists are seen when their sizes change.
  void SetMesh(std::vector<Vec3> newVertices, std::vector<int> newIndices);
  // A box of `size` around the origin, or a flat square facing up, `size` wide.
  void SetBox(const Vec3& size);
  void SetPlane(float size);

  ShapeKey shapeKey() const override;
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
  Vec3 LocalClosestPoint(const Vec3& p, const Vec3& scale) const override;
  bool solid() const override { return false; }

 private:
  // Empty when the lists make triangles, else what is wrong with them.
  std::string Validate() const;
  int version_ = 0;
};

}  // namespace engine
