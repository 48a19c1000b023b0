#pragma once
// The static walkable geometry a navigation mesh is built from, in world space. Triangles wind
// clockwise seen from their walkable side, as meshes in this left-handed space do; AddMesh
// turns each triangle to face up, since collision meshes are authored in either winding.
// Boxes also count as solid: the ground they stand on is not walkable inside them.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Scene;

struct NavGeometry {
  std::vector<Vec3> vertices;
  std::vector<int> indices;                 // three per triangle
  std::vector<std::array<Vec3, 8>> solids;  // corners of the boxes

  void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
  void AddMesh(const Mat4& toWorld, const std::vector<Vec3>& meshVertices,
               const std::vector<int>& meshIndices);
  // A box of `size` around `center`, both in the space `toWorld` maps from.
  void AddBox(const Mat4& toWorld, const Vec3& center, const Vec3& size);

  // The static colliders of the scene that are not triggers, on active objects.
  static NavGeometry FromScene(const Scene& scene);

  size_t triangleCount() const { return indices.size() / 3; }
  bool empty() const { return indices.empty(); }
  uint64_t Hash() const;
};

}  // namespace engine
