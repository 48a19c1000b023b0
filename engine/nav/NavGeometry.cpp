/*
 * Gathers a scene's static colliders into world-space triangles and solid boxes for the navigation
 * mesh. FromScene sends meshes and terrain through AddMesh and the other shapes through AddBox,
 * which also records the box as a solid. Both append to the same lists, so several shapes add up
 * in one object. Hash folds the lists into one number that changes with their order as well as
 * their content.
 */
#include "engine/nav/NavGeometry.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace engine {

namespace {
// The fourth coordinate of 1 lets the matrix's translation take effect.
Vec3 Apply(const Mat4& m, const Vec3& p) {
  return Vec3(m * Vec4(p, 1));
}
}  // namespace

void NavGeometry::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
  int first = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  indices.insert(indices.end(), {first, first + 1, first + 2});
}

void NavGeometry::AddMesh(const Mat4& toWorld, const std::vector<Vec3>& meshVertices,
                          const std::vector<int>& meshIndices) {
  // Mesh indices count from the mesh's own first vertex: with 8 vertices already stored, index 2
  // becomes 10.
  const int first = static_cast<int>(vertices.size());
  const int count = static_cast<int>(meshVertices.size());
  for (const Vec3& v : meshVertices) vertices.push_back(Apply(toWorld, v));
  // An incomplete triangle at the end is ignored: 7 indices give two triangles.
  for (size_t t = 0; t + 2 < meshIndices.size(); t += 3) {
    int a = meshIndices[t], b = meshIndices[t + 1], c = meshIndices[t + 2];
    // One bad index drops its triangle and keeps the rest of the mesh.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    // Collision meshes come in either winding: a triangle is walked on from above.
    const Vec3& va = vertices[first + a];
    // Tested in world space, so a mirroring scale is handled too. For a (0,0,0), b (0,0,1), c
    // (1,0,0) the cross product's y is 1, so b and c swap. Vertical triangles give 0 and keep
    // their order.
    if (glm::cross(vertices[first + b] - va, vertices[first + c] - va).y > 0) std::swap(b, c);
    indices.insert(indices.end(), {first + a, first + b, first + c});
  }
}

void NavGeometry::AddBox(const Mat4& toWorld, const Vec3& center, const Vec3& size) {
  std::array<Vec3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the signs: i = 5 is binary 101, giving (+0.5, -0.5, +0.5).
    Vec3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    corners[i] = Apply(toWorld, center + sign * size);
  }
  const Vec3 middle = Apply(toWorld, center);
  // Corner indices around each face: bit 0 is +X, bit 1 is +Y, bit 2 is +Z.
  constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  for (auto& f : kFaces) {
    Vec3 a = corners[f[0]], b = corners[f[1]], c = corners[f[2]], d = corners[f[3]];
    // Needed because a negative scale turns the faces inside out. Swapping b and d then reverses
    // the loop but keeps the diagonal from a to c that both triangles share.
    Vec3 outward = (a + b + c + d) * 0.25f - middle;
    // Clockwise seen from outside: the right-hand normal points inward.
    if (glm::dot(glm::cross(b - a, c - a), outward) > 0) std::swap(b, d);
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
  }
  solids.push_back(corners);
}

NavGeometry NavGeometry::FromScene(const Scene& scene) {
  NavGeometry g;
  for (Collider* c : scene.FindObjectsOfType<Collider>()) {
    // Colliders with a rigidbody are left out because they can move after the mesh is built.
    if (!c->isActiveAndEnabled() || c->isTrigger || c->attachedRigidbody()) continue;
    const Mat4 toWorld = c->transform().localToWorldMatrix();
    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
      g.AddBox(toWorld, box->center, box->size);
    } else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
      g.AddMesh(toWorld, mesh->vertices, mesh->indices);
    } else if (auto* terrain = dynamic_cast<TerrainCollider*>(c)) {
      std::vector<Vec3> vertices;
      std::vector<int> indices;
      terrain->Triangles(vertices, indices);
      g.AddMesh(toWorld, vertices, indices);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
      // Round shapes stand in as the boxes around them: posts and boulders to walk around.
      g.AddBox(toWorld, sphere->center, Vec3(sphere->radius * 2));
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(c)) {
      // Radius 0.5, height 2 and direction 1 give a box of (1, 2, 1). A direction outside 0 to 2
      // counts as Y, and a height below the diameter gives a cube.
      Vec3 size(capsule->radius * 2);
      int axis = capsule->direction >= 0 && capsule->direction <= 2 ? capsule->direction : 1;
      size[axis] = std::max(capsule->height, capsule->radius * 2);
      g.AddBox(toWorld, capsule->center, size);
    }
  }
  return g;
}

uint64_t NavGeometry::Hash() const {
  // The counts go in first, so that the same bytes divided differently between the lists do not
  // hash alike.
  const uint64_t counts[] = {vertices.size(), indices.size(), solids.size()};
  uint64_t h = HashBytes(counts, sizeof(counts));
  h = HashBytes(vertices.data(), vertices.size() * sizeof(Vec3), h);
  h = HashBytes(indices.data(), indices.size() * sizeof(int), h);
  return HashBytes(solids.data(), solids.size() * sizeof(solids[0]), h);
}

}  // namespace engine
