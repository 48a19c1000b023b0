#pragma once
// Triangles to draw: generated primitives, or static meshes authored as vertex and index lists
//   {"type": "Mesh", "vertices": [[0,0,0], ...], "triangles": [0, 1, 2, ...],
//    "normals": [...], "uv": [...]}   (normals are computed when left out)
// Front faces wind clockwise seen from outside, as everywhere in this left-handed space.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/AssetDatabase.h"

namespace engine {

enum class PrimitiveType { None, Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
};

class Mesh : public Asset {
 public:
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  std::vector<int> triangles;
  // Optional, one per vertex: a colour multiplying the material's, and for a skinned mesh the
  // four bones that move each vertex (their indices, as floats) and their weights (summing
  // to 1).
  std::vector<Color> colors;
  std::vector<Vec4> boneIndices;
  std::vector<Vec4> boneWeights;

  bool skinned() const { return !boneWeights.empty(); }

  size_t vertexCount() const { return vertices.size(); }
  Bounds bounds() const;
  // Empty when the mesh can be drawn, else what is wrong with it.
  std::string Validate() const;
  // Smooth normals from the triangles, for meshes authored without them.
  void RecalculateNormals();
  // Counts up each time the vertex data changes, so that the GPU copy follows.
  uint64_t version = 0;

  // The shared, generated mesh of a primitive (unit size, centred on the origin; the plane is
  // 10 x 10 on XZ facing up, the quad 1 x 1 on XY facing -Z).
  static const Mesh& Primitive(PrimitiveType type);
  static std::unique_ptr<Mesh> Generate(PrimitiveType type);
};

// A mesh field reads an asset path and checks the mesh before anything draws it.
template <>
struct Codec<Mesh*> {
  static void Read(Mesh*& v, const Json& j, LoadContext& ctx);
  static void Remap(Mesh*&, const CloneMap&) {}
};

}  // namespace engine
