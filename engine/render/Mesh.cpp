/*
 * Builds the primitive shapes, checks meshes and loads them from data. The shape functions feed
 * vertices and faces to a Builder, which settles each triangle's winding from its vertex normals,
 * so they need not care about corner order. Primitive() generates a shape on first use and shares
 * it afterwards. A mesh asset passes Validate() before its normals are computed, because that step
 * indexes vertices unchecked.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace engine {

LR_ENUM(PrimitiveType, {"None", PrimitiveType::None}, {"Box", PrimitiveType::Box},
        {"Sphere", PrimitiveType::Sphere}, {"Capsule", PrimitiveType::Capsule},
        {"Cylinder", PrimitiveType::Cylinder}, {"Cone", PrimitiveType::Cone},
        {"Plane", PrimitiveType::Plane}, {"Quad", PrimitiveType::Quad});

LR_ASSET(Mesh) {
  type.Field("vertices", &Mesh::vertices);
  type.Field("normals", &Mesh::normals);
  type.Field("uv", &Mesh::uv);
  type.Field("triangles", &Mesh::triangles);
}

Bounds Mesh::bounds() const {
  if (vertices.empty()) return {};
  Vec3 lo = vertices[0], hi = vertices[0];
  for (const Vec3& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  // Centre and half extents: corners at x = -1 and x = 3 give centre 1 and half extent 2.
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// Returns the first fault as text, or an empty string when there is none. An empty optional array
// means the mesh goes without that attribute; otherwise it needs one entry per vertex.
std::string Mesh::Validate() const {
  if (triangles.size() % 3 != 0)
    return "triangles has " + std::to_string(triangles.size()) +
           " indices, expected a multiple of 3";
  for (size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] < 0 || size_t(triangles[i]) >= vertices.size())
      return "triangles[" + std::to_string(i) + "] is " + std::to_string(triangles[i]) +
             ", expected an index below the " + std::to_string(vertices.size()) + " vertices";
  if (!normals.empty() && normals.size() != vertices.size())
    return "normals has " + std::to_string(normals.size()) + " entries for " +
           std::to_string(vertices.size()) + " vertices";
  if (!uv.empty() && uv.size() != vertices.size())
    return "uv has " + std::to_string(uv.size()) + " entries for " +
           std::to_string(vertices.size()) + " vertices";
  for (auto [count, name] : {std::pair{colors.size(), "colors"},
                             {boneIndices.size(), "boneIndices"},
                             {boneWeights.size(), "boneWeights"}})
    if (count != 0 && count != vertices.size())
      return std::string(name) + " has " + std::to_string(count) + " entries for " +
             std::to_string(vertices.size()) + " vertices";
  // Each array may be empty by itself above, so this catches one given without the other.
  if (boneIndices.size() != boneWeights.size()) return "boneIndices and boneWeights differ";
  return {};
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vec3(0.0f));
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const Vec3 &a = vertices[triangles[t]], &b = vertices[triangles[t + 1]],
               &c = vertices[triangles[t + 2]];
    // The cross product is twice the triangle's area long, so large triangles weigh more in the
    // normals of shared vertices.
    Vec3 n = glm::cross(b - a, c - a);  // area-weighted
    for (int k = 0; k < 3; ++k) normals[triangles[t + k]] += n;
  }
  for (Vec3& n : normals) n = Normalize(n);
  ++version;
}

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSlices = 24;  // around the Y axis
constexpr int kStacks = 16;  // pole to pole

struct Builder {
  // Declared before `mesh`, which binds to it during initialisation. Moving the pointer out at the
  // end hands over ownership.
  std::unique_ptr<Mesh> owned = std::make_unique<Mesh>();
  Mesh& mesh = *owned;

  int Vertex(const Vec3& p, const Vec3& n, const Vec2& t) {
    mesh.vertices.push_back(p);
    mesh.normals.push_back(n);
    mesh.uv.push_back(t);
    return int(mesh.vertices.size()) - 1;
  }
  // Adds the triangle facing the way its vertex normals point (clockwise seen from there);
  // slivers at the poles are left out.
  void Triangle(int a, int b, int c) {
    auto& v = mesh.vertices;
    Vec3 cross = glm::cross(v[b] - v[a], v[c] - v[a]);
    if (glm::length(cross) < 1e-9f) return;
    // The sum stands for the outward side. When the cross product opposes it, swapping two corners
    // flips the winding.
    Vec3 n = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    if (glm::dot(cross, n) < 0) std::swap(b, c);
    mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
  }
  void Quad(int a, int b, int c, int d) {  // a-b-c-d around the edge
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // Rows of vertices sharing a column count, stitched into quads.
  void Grid(int firstVertex, int rows, int columns) {
    for (int r = 0; r + 1 < rows; ++r)
      for (int c = 0; c + 1 < columns; ++c) {
        // With 25 columns, row 1 and column 2 give a = 27, and the quad is 27, 28, 53, 52.
        int a = firstVertex + r * columns + c;
        Quad(a, a + 1, a + columns + 1, a + columns);
      }
  }
  // A flat disc (or cone base) at height y facing `normalY`.
  void Cap(float y, float radius, float normalY) {
    Vec3 n(0, normalY, 0);
    int center = Vertex({0, y, 0}, n, {0.5f, 0.5f});
    int first = int(mesh.vertices.size());
    // The last vertex repeats the first position, so the fan closes without wrapping its index: 25
    // rim vertices for 24 triangles.
    for (int s = 0; s <= kSlices; ++s) {
      float a = 2 * kPi * s / kSlices;
      Vertex({radius * std::cos(a), y, radius * std::sin(a)}, n,
             {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < kSlices; ++s) Triangle(center, first + s, first + s + 1);
  }
};

// Every face gets four vertices of its own, 24 in all, so that its normal stays flat and its
// texture spans the whole face.
std::unique_ptr<Mesh> Box() {
  Builder b;
  // Each face: its normal and two axes spanning it.
  const std::array<std::array<Vec3, 3>, 6> faces = {{
      {Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)},
      {Vec3(-1, 0, 0), Vec3(0, 0, -1), Vec3(0, 1, 0)},
      {Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0, 0, 1)},
      {Vec3(0, -1, 0), Vec3(1, 0, 0), Vec3(0, 0, -1)},
      {Vec3(0, 0, 1), Vec3(-1, 0, 0), Vec3(0, 1, 0)},
      {Vec3(0, 0, -1), Vec3(1, 0, 0), Vec3(0, 1, 0)},
  }};
  for (auto& [n, u, v] : faces) {
    Vec3 c = n * 0.5f;
    int a = b.Vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
    int bb = b.Vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
    int cc = b.Vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
    int d = b.Vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
    b.Quad(a, bb, cc, d);
  }
  return std::move(b.owned);
}

// A sphere of radius 0.5; `stretch` pulls the two halves apart into a capsule.
std::unique_ptr<Mesh> RoundBody(float stretch) {
  Builder b;
  int first = 0;
  int rows = 0;
  auto ring = [&](int stack, float yOffset, float v) {
    float phi = kPi * stack / kStacks;
    // Start and end of a ring coincide but carry u = 0 and u = 1; sharing one vertex would squeeze
    // the whole texture backwards into the last slice.
    for (int s = 0; s <= kSlices; ++s) {
      float theta = 2 * kPi * s / kSlices;
      Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      b.Vertex(n * 0.5f + Vec3(0, yOffset, 0), n, {float(s) / kSlices, v});
    }
    ++rows;
  };
  // Pole to pole: 1 for the sphere, 2 for a capsule with stretch 0.5. Dividing by it makes v run
  // evenly with height, so the capsule's wall spans 0.25 to 0.75.
  const float height = 1 + 2 * stretch;
  for (int i = 0; i <= kStacks / 2; ++i) {
    float y = 0.5f * std::cos(kPi * i / kStacks) + stretch;
    ring(i, stretch, 0.5f + y / height);
  }
  // A capsule repeats the equator ring lower down, and stitching the two makes its straight wall
  // (18 rows). A sphere skips the repeat, which would coincide with the first (17 rows).
  for (int i = stretch > 0 ? kStacks / 2 : kStacks / 2 + 1; i <= kStacks; ++i) {
    float y = 0.5f * std::cos(kPi * i / kStacks) - stretch;
    ring(i, -stretch, 0.5f + y / height);
  }
  b.Grid(first, rows, kSlices + 1);
  return std::move(b.owned);
}

std::unique_ptr<Mesh> Cylinder() {
  Builder b;
  // The wall runs from y = 1 to y = -1, two units high with radius 0.5.
  for (float y : {1.0f, -1.0f})
    for (int s = 0; s <= kSlices; ++s) {
      float a = 2 * kPi * s / kSlices;
      Vec3 n(std::cos(a), 0, std::sin(a));
      b.Vertex(n * 0.5f + Vec3(0, y, 0), n, {float(s) / kSlices, y > 0 ? 1.0f : 0.0f});
    }
  b.Grid(0, 2, kSlices + 1);
  // The caps add their own rim vertices, since the wall's normals point sideways and sharing them
  // would smooth the edge.
  b.Cap(1, 0.5f, 1);
  b.Cap(-1, 0.5f, -1);
  return std::move(b.owned);
}

std::unique_ptr<Mesh> Cone() {
  Builder b;
  // Side normals lean up by the slope: radius 0.5 over height 1.
  const float slope = 0.5f;
  for (int s = 0; s <= kSlices; ++s) {
    float a = 2 * kPi * s / kSlices;
    // The side rises 1 while the radius shrinks 0.5; (1, 0.5) is perpendicular to (-0.5, 1), as
    // -0.5 + 0.5 = 0.
    Vec3 n = Normalize(Vec3(std::cos(a), slope, std::sin(a)));
    b.Vertex({0.5f * std::cos(a), -0.5f, 0.5f * std::sin(a)}, n, {float(s) / kSlices, 0});
  }
  for (int s = 0; s < kSlices; ++s) {
    float a = 2 * kPi * (s + 0.5f) / kSlices;
    Vec3 n = Normalize(Vec3(std::cos(a), slope, std::sin(a)));
    // Each slice has its own tip vertex, with the normal and u of the slice's middle, because no
    // single normal suits all sides. Using s and s + 1 as indices relies on the base ring being
    // added first.
    int tip = b.Vertex({0, 0.5f, 0}, n, {(s + 0.5f) / kSlices, 1});
    b.Triangle(s, s + 1, tip);
  }
  b.Cap(-0.5f, 0.5f, -1);
  return std::move(b.owned);
}

std::unique_ptr<Mesh> Plane() {
  Builder b;
  constexpr int kCells = 10;
  // 11 by 11 vertices make 10 by 10 cells of one unit, centred on the origin, with the texture
  // laid once over the whole.
  for (int z = 0; z <= kCells; ++z)
    for (int x = 0; x <= kCells; ++x)
      b.Vertex({x - kCells * 0.5f, 0, z - kCells * 0.5f}, {0, 1, 0},
               {float(x) / kCells, float(z) / kCells});
  b.Grid(0, kCells + 1, kCells + 1);
  return std::move(b.owned);
}

std::unique_ptr<Mesh> Quad() {
  Builder b;
  // Faces down the negative Z axis; the Builder winds both triangles to match.
  Vec3 n(0, 0, -1);
  int a = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
  int c1 = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
  int c2 = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
  int d = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
  b.Quad(a, c1, c2, d);
  return std::move(b.owned);
}

}  // namespace

std::unique_ptr<Mesh> Mesh::Generate(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box:
      return Box();
    case PrimitiveType::Sphere:
      return RoundBody(0);
    case PrimitiveType::Capsule:
      return RoundBody(0.5f);
    case PrimitiveType::Cylinder:
      return Cylinder();
    case PrimitiveType::Cone:
      return Cone();
    case PrimitiveType::Plane:
      return Plane();
    case PrimitiveType::Quad:
      return Quad();
    // None gives an empty mesh rather than null, so callers can always dereference the result.
    case PrimitiveType::None:
      break;
  }
  return std::make_unique<Mesh>();
}

const Mesh& Mesh::Primitive(PrimitiveType type) {
  static std::map<PrimitiveType, std::unique_ptr<Mesh>> cache;
  // Creates an empty slot on first use. Slots are never removed, so a returned reference stays
  // valid while the cache lives.
  auto& slot = cache[type];
  if (!slot) {
    slot = Generate(type);
    slot->assetPath = "primitive:" + EnumName(type);
  }
  return *slot;
}

void Codec<Mesh*>::Read(Mesh*& v, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  ctx.Expect(j, Json::value_t::string, "a mesh asset path");
  if (!ctx.assets) ctx.Fail("assets cannot be referenced here");
  try {
    v = ctx.assets->Load<Mesh>(j.get<std::string>());
  } catch (const LoadError& e) {
    // Reported again through the context, so the error belongs to the data naming the mesh.
    ctx.Fail(e.what());
  }
  // Has to come before RecalculateNormals(), which would read outside the vertices on a bad index.
  if (std::string fault = v->Validate(); !fault.empty()) ctx.Fail(v->assetPath + ": " + fault);
  if (v->normals.empty()) v->RecalculateNormals();
}

}  // namespace engine
