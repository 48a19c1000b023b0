/*
 * Checks the geometry of the built-in primitives and the Mesh functions that validate indices and
 * compute normals. One parameterized test runs the same checks over every listed shape: valid
 * indices, expected bounds, unit normals and a winding that agrees with them. The plain tests then
 * pin down exact counts, facing directions and error texts on small meshes.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

// A shape and the corners of the box it should exactly fill.
struct PrimitiveCase {
  PrimitiveType type;
  Vec3 min, max;
};

class PrimitiveMesh : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveMesh, IsClosedOutwardAndSized) {
  const Mesh& mesh = Mesh::Primitive(GetParam().type);
  // Comes first and is fatal, because the loops below index vertices and normals through the
  // triangle list without checking.
  ASSERT_EQ(mesh.Validate(), "");
  ASSERT_GT(mesh.triangles.size(), 0u);
  EXPECT_EQ(mesh.normals.size(), mesh.vertexCount());
  EXPECT_EQ(mesh.uv.size(), mesh.vertexCount());

  Bounds b = mesh.bounds();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(b.min()[i], GetParam().min[i], 1e-4f) << "axis " << i;
    EXPECT_NEAR(b.max()[i], GetParam().max[i], 1e-4f) << "axis " << i;
  }
  for (const Vec3& n : mesh.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
  // Every triangle winds clockwise seen from the side its normals point to.
  for (size_t t = 0; t < mesh.triangles.size(); t += 3) {
    const Vec3& a = mesh.vertices[mesh.triangles[t]];
    const Vec3& c1 = mesh.vertices[mesh.triangles[t + 1]];
    const Vec3& c2 = mesh.vertices[mesh.triangles[t + 2]];
    // The three vertex normals are summed, so that on curved shapes, where they differ, the
    // triangle is compared with their common direction. Only the sign of the dot product matters,
    // not the length.
    Vec3 n = mesh.normals[mesh.triangles[t]] + mesh.normals[mesh.triangles[t + 1]] +
             mesh.normals[mesh.triangles[t + 2]];
    ASSERT_GT(glm::dot(glm::cross(c1 - a, c2 - a), n), 0.0f) << "triangle " << t / 3;
  }
  // Closed solids: the normals point away from the centre.
  if (GetParam().type != PrimitiveType::Plane && GetParam().type != PrimitiveType::Quad) {
    // These solids are centred on the origin, so a vertex's position doubles as its direction
    // outwards from the centre.
    for (size_t i = 0; i < mesh.vertexCount(); ++i)
      ASSERT_GE(glm::dot(mesh.normals[i], mesh.vertices[i]), 0.0f) << "vertex " << i;
  }
}

// The last argument names each test after its primitive type, so a failure tells which shape it
// was.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMesh,
    testing::Values(PrimitiveCase{PrimitiveType::Box, Vec3(-0.5f), Vec3(0.5f)},
                    PrimitiveCase{PrimitiveType::Sphere, Vec3(-0.5f), Vec3(0.5f)},
                    PrimitiveCase{PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                    PrimitiveCase{PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                    PrimitiveCase{PrimitiveType::Cone, Vec3(-0.5f), Vec3(0.5f)},
                    PrimitiveCase{PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}},
                    PrimitiveCase{PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}),
    [](const auto& testCase) { return EnumName(testCase.param.type); });

TEST(Mesh, BoxHasFourCornersPerFace) {
  const Mesh& box = Mesh::Primitive(PrimitiveType::Box);
  // Six faces with four corners each make 24 vertices: corners are not shared between faces, so
  // each face can keep its own flat normal. Two triangles per face give 6 * 2 * 3 = 36 indices.
  EXPECT_EQ(box.vertexCount(), 24u);
  EXPECT_EQ(box.triangles.size(), 36u);
}

TEST(Mesh, PlaneFacesUpAndQuadFacesBack) {
  for (const Vec3& n : Mesh::Primitive(PrimitiveType::Plane).normals) EXPECT_EQ(n, Vec3(0, 1, 0));
  for (const Vec3& n : Mesh::Primitive(PrimitiveType::Quad).normals) EXPECT_EQ(n, Vec3(0, 0, -1));
}

TEST(Mesh, RecalculatedNormalsFollowTheWinding) {
  Mesh m;
  m.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};  // clockwise seen from above
  m.triangles = {0, 1, 2};
  // The edges from the first vertex are (0, 0, 1) and (1, 0, 0), and their cross product is (0, 1,
  // 0), which is up. Swapping two indices would turn it downwards.
  m.RecalculateNormals();
  for (const Vec3& n : m.normals) EXPECT_EQ(n, Vec3(0, 1, 0));
}

TEST(Mesh, ValidateNamesTheFault) {
  Mesh m;
  m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  m.triangles = {0, 1, 3};
  EXPECT_EQ(m.Validate(), "triangles[2] is 3, expected an index below the 3 vertices");
  // Each step replaces the previous faulty list, so that only the next rule is broken. Here both
  // indices are in range but do not make a whole triangle.
  m.triangles = {0, 1};
  EXPECT_EQ(m.Validate(), "triangles has 2 indices, expected a multiple of 3");
  m.triangles = {0, 1, 2};
  // Normals may be absent, but once present there must be one for each vertex.
  m.normals = {{0, 0, 1}};
  EXPECT_EQ(m.Validate(), "normals has 1 entries for 3 vertices");
}

}  // namespace
}  // namespace engine
