/*
 * Builds a skinned human body from a few proportions and colours. Generate describes trunk, head,
 * arms, legs and shoes as rows of elliptical rings, and Loft joins each row into a tube inside one
 * shared mesh. Get keeps one mesh per distinct shape, so characters with equal shapes share it.
 * Heights count up from the ground at 0; `build` changes the girth of trunk and limbs but no
 * height.
 */
#include "engine/render/CharacterMesh.h"

#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "engine/render/CharacterRig.h"

namespace engine {

namespace {

constexpr float kTau = 6.2831853f;
constexpr int kAround = 12;  // vertices around each ring

using Bone = CharacterRig::Bone;

// A cross-section of a limb or the trunk: an ellipse with half axes `a` and `b` around
// `center`, moved by `from` blended toward `to` by `blend`.
struct Ring {
  Vec3 center, a, b;
  Bone from, to;
  float blend;
  Color color;
};

struct Loft {
  Mesh& mesh;

  int Vertex(const Vec3& p, const Vec3& n, const Ring& r, float v) {
    mesh.vertices.push_back(p);
    mesh.normals.push_back(n);
    mesh.uv.push_back({0, v});
    mesh.colors.push_back(r.color);
    // A vertex follows two bones whose weights add up to 1: a blend of 0.3 gives `from` 0.7 and
    // `to` 0.3.
    mesh.boneIndices.push_back(Vec4(float(r.from), float(r.to), 0, 0));
    mesh.boneWeights.push_back(Vec4(1 - r.blend, r.blend, 0, 0));
    return int(mesh.vertices.size()) - 1;
  }
  // Faces outward: clockwise seen from where the normals point.
  void Triangle(int a, int b, int c) {
    const auto& v = mesh.vertices;
    // The summed vertex normals say which way is out. If the triangle's own normal points against
    // them, two corners swap, so callers need not care which way a tube runs.
    const Vec3 n = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    if (glm::dot(glm::cross(v[b] - v[a], v[c] - v[a]), n) < 0) std::swap(b, c);
    mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
  }
  // Rings stitched into a tube, its ends closed by a point `capStart` / `capEnd` beyond them
  // along the tube (0: left open).
  void Tube(const std::vector<Ring>& rings, float capStart, float capEnd) {
    // Earlier tubes are already in the mesh, so indices count from here. At least two rings are
    // needed: `v` divides by their number less one, and a cap looks at the neighbouring ring.
    const int first = int(mesh.vertices.size());
    for (size_t i = 0; i < rings.size(); ++i) {
      const Ring& r = rings[i];
      for (int s = 0; s < kAround; ++s) {
        const float t = kTau * float(s) / kAround;
        // An ellipse's normal leans towards its short axis, hence the division by squared length:
        // half axes 2 and 1 at 45 degrees give the direction (0.5, 1). Neither axis may be zero.
        const Vec3 n = Normalize(r.a / glm::dot(r.a, r.a) * std::cos(t) +
                                 r.b / glm::dot(r.b, r.b) * std::sin(t));
        Vertex(r.center + r.a * std::cos(t) + r.b * std::sin(t), n, r,
               float(i) / float(rings.size() - 1));
      }
    }
    for (size_t i = 0; i + 1 < rings.size(); ++i)
      for (int s = 0; s < kAround; ++s) {
        const int a = first + int(i) * kAround + s;
        // The remainder joins the last vertex, 11, back to vertex 0.
        const int b = first + int(i) * kAround + (s + 1) % kAround;
        Triangle(a, b, b + kAround);
        Triangle(a, b + kAround, a + kAround);
      }
    auto cap = [&](size_t ring, size_t next, float distance) {
      if (distance <= 0) return;
      const Ring& r = rings[ring];
      const Vec3 out = Normalize(r.center - rings[next].center);
      const int pole = Vertex(r.center + out * distance, out, r, ring == 0 ? 0.0f : 1.0f);
      const int base = first + int(ring) * kAround;
      for (int s = 0; s < kAround; ++s) Triangle(pole, base + s, base + (s + 1) % kAround);
    };
    cap(0, 1, capStart);
    cap(rings.size() - 1, rings.size() - 2, capEnd);
  }
};

}  // namespace

CharacterMesh::Shape CharacterMesh::ShapeOf(const CharacterRig& rig) {
  // Filled by position, so the order must follow Shape's fields.
  return {rig.build,     rig.belly,     rig.shoulders, rig.headSize,
          rig.armLength, rig.bodyColor, rig.headColor, rig.limbColor};
}

std::unique_ptr<Mesh> CharacterMesh::Generate(const Shape& s) {
  auto mesh = std::make_unique<Mesh>();
  mesh->assetPath = "character body";
  Loft loft{*mesh};
  const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  const float g = s.build;
  const Color shoes = Color(Vec3(s.legs) * 0.45f, 1.0f);

  // The trunk, hips to neck: trousers up to the belt, then the shirt.
  auto trunk = [&](float height, float width, float depth, Bone to, float blend, Color c) {
    const Bone from = to == CharacterRig::kHead ? CharacterRig::kChest : CharacterRig::kHips;
    return Ring{{0, height, 0}, x * width, z * depth, from, to, blend, c};
  };
  // A belly of 1 gives 1.45; the ring at 1.12 squares it for depth, about 2.1, so the belly
  // deepens faster than it widens.
  const float paunch = 1 + s.belly * 0.45f;
  const float chest = s.shoulders;
  loft.Tube(
      {trunk(0.80f, 0.16f * g, 0.11f * g, CharacterRig::kHips, 0, s.legs),
       trunk(0.92f, 0.175f * g, 0.12f * g, CharacterRig::kHips, 0, s.legs),
       trunk(1.00f, 0.165f * g * paunch, 0.125f * g * paunch, CharacterRig::kChest, 0.3f, s.body),
       trunk(1.12f, 0.17f * g * paunch, 0.13f * g * paunch * paunch, CharacterRig::kChest, 0.65f,
             s.body),
       trunk(1.28f, 0.2f * g * chest, 0.135f * g, CharacterRig::kChest, 1, s.body),
       trunk(1.41f, 0.235f * g * chest, 0.13f * g, CharacterRig::kChest, 1, s.body),
       trunk(1.49f, 0.19f * g * chest, 0.1f * g, CharacterRig::kChest, 1, s.body),
       trunk(1.53f, 0.065f * g, 0.065f * g, CharacterRig::kHead, 0.3f, s.skin)},
      0.04f, 0);

  // The head, an egg a little deeper than wide, on the neck.
  {
    const float r = 0.12f * s.headSize;
    // Raised by its own half height, so the egg's lower tip stays at the neck's 1.53 for any head
    // size.
    const Vec3 center(0, 1.53f + r * 1.15f, 0.01f);
    std::vector<Ring> rings;
    // Both poles are left out, where the radius would be 0 and the ring normals undefined; the
    // caps close the ends.
    for (int i = 1; i < 8; ++i) {
      const float phi = 3.14159265f * float(i) / 8;  // from below the chin to the crown
      const float around = std::sin(phi);
      rings.push_back({center + Vec3(0, -std::cos(phi) * r * 1.15f, 0), x * (r * around),
                       z * (r * 1.1f * around), CharacterRig::kHead, CharacterRig::kHead, 0,
                       s.skin});
    }
    loft.Tube(rings, r * 0.2f, r * 0.2f);
  }

  // Arms hang from the shoulders: sleeve, then forearm and hand.
  for (int side : {-1, 1}) {
    const Bone arm = side < 0 ? CharacterRig::kArmL : CharacterRig::kArmR;
    const float length = 0.6f * s.armLength;
    const float at = 0.3f * s.shoulders * float(side);
    // `along` is a fraction of the arm: with armLength 1, 0.98 lies at 1.48 - 0.588 = 0.892. The
    // chest shares the first two rings, so the shoulder bends gradually.
    auto ring = [&](float along, float radius, Bone from, float blend, Color c) {
      return Ring{
          {at, 1.48f - along * length, 0}, x * radius * g, z * radius * g, from, arm, blend, c};
    };
    loft.Tube({ring(-0.05f, 0.06f, CharacterRig::kChest, 0.5f, s.body),
               ring(0.1f, 0.074f, CharacterRig::kChest, 0.85f, s.body),
               ring(0.45f, 0.062f, arm, 1, s.body), ring(0.55f, 0.056f, arm, 1, s.skin),
               ring(0.88f, 0.043f, arm, 1, s.skin), ring(0.98f, 0.052f, arm, 1, s.skin)},
              0, 0.06f);
  }

  // Legs from the hips, bending at the knees, and a shoe each.
  for (int side : {-1, 1}) {
    const Bone thigh = side < 0 ? CharacterRig::kThighL : CharacterRig::kThighR;
    const Bone shin = side < 0 ? CharacterRig::kShinL : CharacterRig::kShinR;
    const float at = 0.12f * float(side);
    auto ring = [&](float height, float radius, Bone from, Bone to, float blend, Color c) {
      return Ring{{at, height, 0}, x * radius * g, z * radius * g, from, to, blend, c};
    };
    // The knee ring at 0.47 is split evenly between thigh and shin to bend smoothly. Both ends are
    // open: the top overlaps the trunk, which starts at 0.80, and the bottom stops at 0.07, within
    // the shoe's height.
    loft.Tube(
        {ring(0.95f, 0.105f, CharacterRig::kHips, thigh, 0.5f, s.legs),
         ring(0.84f, 0.1f, thigh, thigh, 0, s.legs), ring(0.6f, 0.082f, thigh, thigh, 0, s.legs),
         ring(0.47f, 0.07f, thigh, shin, 0.5f, s.legs), ring(0.36f, 0.068f, shin, shin, 0, s.legs),
         ring(0.13f, 0.05f, shin, shin, 0, s.legs), ring(0.07f, 0.05f, shin, shin, 0, shoes)},
        0, 0);
    auto shoe = [&](float ahead, float width, float tall) {
      // These rings stand upright and run along z. `tall` ignores build, so the middle ring's sole
      // rests at 0.05 - 0.05 = 0.
      return Ring{{at, 0.05f, ahead}, x * width * g, y * tall, shin, shin, 0, shoes};
    };
    loft.Tube({shoe(-0.06f, 0.045f, 0.04f), shoe(0.02f, 0.055f, 0.05f), shoe(0.13f, 0.05f, 0.035f)},
              0.02f, 0.04f);
  }
  mesh->RecalculateNormals();
  return mesh;
}

const Mesh& CharacterMesh::Get(const Shape& s) {
  using Key = std::array<float, 17>;
  // Entries are never removed, so returned references stay valid while the program runs.
  static std::map<Key, std::unique_ptr<Mesh>> cache;
  // Five proportions and three colours of four channels make 17. Whatever Generate reads from the
  // shape must be in the key, or different shapes would share a mesh.
  Key key{s.build, s.belly, s.shoulders, s.headSize, s.armLength};
  for (int i = 0; i < 4; ++i) {
    key[size_t(5 + i)] = s.body[i];
    key[size_t(9 + i)] = s.skin[i];
    key[size_t(13 + i)] = s.legs[i];
  }
  auto& slot = cache[key];
  if (!slot) slot = Generate(s);
  return *slot;
}

}  // namespace engine
