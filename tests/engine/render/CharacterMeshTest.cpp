/*
 * Checks the character mesh: its bone weights, how it deforms in a rig's poses, and that equal
 * shapes share one mesh. Deformation is worked out here on the CPU by Skinned, which blends the
 * rig's bone matrices for each vertex. The meshes come from CharacterMesh::Get by reference, so
 * comparing addresses shows whether two shapes share one.
 */
#include <set>

#include "RenderWorld.h"
#include "engine/render/CharacterMesh.h"
#include "engine/render/CharacterRig.h"

namespace engine {
namespace {

TEST(CharacterMesh, EveryVertexIsMovedByBonesWhoseWeightsSumToOne) {
  const Mesh& body = CharacterMesh::Get({});
  EXPECT_EQ(body.Validate(), "");
  ASSERT_TRUE(body.skinned());
  std::set<int> used;
  for (size_t i = 0; i < body.vertexCount(); ++i) {
    const Vec4 w = body.boneWeights[i], b = body.boneIndices[i];
    EXPECT_NEAR(w.x + w.y + w.z + w.w, 1.0f, 1e-5f) << "vertex " << i;
    for (int k = 0; k < 4; ++k) {
      EXPECT_GE(w[k], 0.0f);
      ASSERT_GE(b[k], 0.0f);
      // Slots of zero weight are checked too, because Skinned looks up a bone for all four slots
      // whatever their weight.
      ASSERT_LT(b[k], float(CharacterRig::kBoneCount));
      if (w[k] > 0) used.insert(int(b[k]));
    }
  }
  EXPECT_EQ(used.size(), size_t(CharacterRig::kBoneCount)) << "every bone moves some of it";
}

// Where the body's vertices go under a rig's bones, as the vertex shader puts them.
std::vector<Vec3> Skinned(const Mesh& body, const CharacterRig& rig) {
  const CharacterRig::Bones bones = rig.EvaluateBones();
  std::vector<Vec3> out;
  for (size_t i = 0; i < body.vertexCount(); ++i) {
    // The sum must start from the zero matrix, since an identity would be added on top of the
    // weighted bones.
    Mat4 m(0.0f);
    for (int k = 0; k < 4; ++k) m += bones[size_t(body.boneIndices[i][k])] * body.boneWeights[i][k];
    out.push_back(Vec3(m * Vec4(body.vertices[i], 1)));
  }
  return out;
}

TEST(CharacterMesh, TheBodyFollowsThePose) {
  const Mesh& body = CharacterMesh::Get({});
  CharacterRig rig;
  rig.SetPose("run", 0.25f);  // left leg forward, right leg back
  const auto posed = Skinned(body, rig);
  float leftFoot = 0, rightFoot = 0, top = 0;
  for (size_t i = 0; i < posed.size(); ++i) {
    const Vec3& rest = body.vertices[i];
    // Skinned keeps the vertex order, so index i pairs a posed vertex with its rest position.
    // Vertices below 0.1 at rest count as feet, with negative x on the left.
    if (rest.y < 0.1f) (rest.x < 0 ? leftFoot : rightFoot) += posed[i].z;
    top = std::max(top, posed[i].y);
  }
  EXPECT_GT(leftFoot, 0.0f);
  EXPECT_LT(rightFoot, 0.0f);
  EXPECT_NEAR(top, 1.8f, 0.1f) << "as tall as the rig";

  rig.SetPose("defeat", 1.0f);  // lying on the ground
  top = 0;
  for (const Vec3& p : Skinned(body, rig)) top = std::max(top, p.y);
  EXPECT_LT(top, 0.8f);
}

TEST(CharacterMesh, OneMeshPerShapeAndColours) {
  CharacterMesh::Shape plain, bulky, red;
  bulky.build = 1.5f;
  red.body = Color(1, 0, 0, 1);
  // Two separate but equal shapes must give the very same object, not just an equal mesh.
  EXPECT_EQ(&CharacterMesh::Get(plain), &CharacterMesh::Get(CharacterMesh::Shape{}));
  EXPECT_NE(&CharacterMesh::Get(plain), &CharacterMesh::Get(bulky));
  EXPECT_NE(&CharacterMesh::Get(plain), &CharacterMesh::Get(red));
  // A build of 1.5 has to make the body more than 20% deeper, not necessarily the full 50%.
  EXPECT_GT(CharacterMesh::Get(bulky).bounds().extents.z,
            CharacterMesh::Get(plain).bounds().extents.z * 1.2f);
}

}  // namespace
}  // namespace engine
