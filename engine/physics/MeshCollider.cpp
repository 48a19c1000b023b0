/*
 * Turns vertex and index lists into a Bullet triangle shape and finds nearest points on the same
 * triangles. The lists are public and can change at will, so CreateShape and LocalClosestPoint
 * both run Validate before they index into them. Replacing the lists through SetMesh changes the
 * shape key even when their sizes stay the same.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflection.h"

namespace engine {

LR_COMPONENT(MeshCollider) {
  type.Base<Collider>();
  type.Field("vertices", &MeshCollider::vertices);
  type.Field("indices", &MeshCollider::indices);
}

namespace {

// A triangle mesh shape that owns its triangles.
class OwnedMeshShape : public btBvhTriangleMeshShape {
 public:
  // Bullet's shape keeps only a pointer to the mesh, so the mesh must live as long as the shape.
  // The base is initialised before mesh_, so mesh.get() is read before the move.
  explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
      : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

 private:
  std::unique_ptr<btTriangleMesh> mesh_;
};

btVector3 ToBt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}

// Nearest point of triangle abc to p (Ericson, Real-Time Collision Detection, 5.1.5).
Vec3 ClosestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
  Vec3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  // p lies behind a along both edges, so the corner is nearest; b and c get the same test below.
  if (d1 <= 0 && d2 <= 0) return a;
  Vec3 bp = p - b;
  float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  // vc, vb and va are unscaled barycentric weights of c, b and a. One that is not positive puts p
  // on or beyond the edge opposite its corner.
  float vc = d1 * d4 - d3 * d2;
  // With ab 2 long and p 0.5 along it, d1 is 1 and d3 is -3, giving the fraction 0.25.
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  Vec3 cp = p - c;
  float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // Only the inside of the face is left; dividing by the sum makes the weights add up to 1.
  float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace

void MeshCollider::SetMesh(std::vector<Vec3> newVertices, std::vector<int> newIndices) {
  vertices = std::move(newVertices);
  indices = std::move(newIndices);
  // Without this, new lists of equal length would give the same shapeKey.
  ++version_;
}

void MeshCollider::SetBox(const Vec3& size) {
  Vec3 h = size * 0.5f;
  std::vector<Vec3> v;
  // Bits 0, 1 and 2 of i pick the side in x, y and z: corner 5 lies at +x, -y, +z.
  for (int i = 0; i < 8; ++i)
    v.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
  SetMesh(std::move(v), {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                         2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5});
}

void MeshCollider::SetPlane(float size) {
  float h = size * 0.5f;
  SetMesh({{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}}, {0, 1, 2, 0, 2, 3});
}

Collider::ShapeKey MeshCollider::shapeKey() const {
  return {0, 0, 0, float(vertices.size()), float(indices.size()), float(version_), 0, 0};
}

std::string MeshCollider::Validate() const {
  if (indices.size() % 3 != 0)
    return std::to_string(indices.size()) + " indices do not make whole triangles";
  for (size_t i = 0; i < indices.size(); ++i)
    if (indices[i] < 0 || size_t(indices[i]) >= vertices.size())
      return "index " + std::to_string(i) + " is " + std::to_string(indices[i]) + ", outside the " +
             std::to_string(vertices.size()) + " vertices";
  return {};
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vec3& scale) const {
  if (std::string fault = Validate(); !fault.empty()) {
    Log::Error("MeshCollider on '" + gameObject().name + "': " + fault + "; it has no shape");
    return nullptr;
  }
  if (indices.empty()) return nullptr;
  // The scale is baked into the stored vertices, so another scale needs another shape.
  auto mesh = std::make_unique<btTriangleMesh>(true, false);
  for (size_t i = 0; i < indices.size(); i += 3)
    mesh->addTriangle(ToBt(vertices[indices[i]] * scale), ToBt(vertices[indices[i + 1]] * scale),
                      ToBt(vertices[indices[i + 2]] * scale));
  return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

Vec3 MeshCollider::LocalClosestPoint(const Vec3& p, const Vec3& scale) const {
  // With no usable triangles the point itself is the answer, and nothing is logged here.
  if (!Validate().empty() || indices.empty()) return p;
  Vec3 best = p;
  float bestDistance = INFINITY;
  for (size_t i = 0; i < indices.size(); i += 3) {
    Vec3 q = ClosestOnTriangle(p, vertices[indices[i]] * scale, vertices[indices[i + 1]] * scale,
                               vertices[indices[i + 2]] * scale);
    float d = glm::length(q - p);
    if (d < bestDistance) {
      bestDistance = d;
      best = q;
    }
  }
  return best;
}

}  // namespace engine
