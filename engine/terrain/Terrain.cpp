/*
 * Turns a grey image into ground: Awake loads heights into the object's TerrainCollider, then
 * builds the drawn mesh from that same collider, so what is seen and what is collided with agree.
 * When loading fails, a flat collider takes the heights' place and the mesh is still built.
 * SampleHeight later asks the collider, not the mesh. Enabled terrains share one static list,
 * whose front is the active one.
 */
#include "engine/terrain/Terrain.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Reflection.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {

// Terrain itself reads only `position`, for the range check in Awake; the other fields are carried
// as data.
LR_STRUCT(TreeInstance) {
  type.Field("position", &TreeInstance::position);
  type.Field("prototypeIndex", &TreeInstance::prototypeIndex);
  type.Field("widthScale", &TreeInstance::widthScale);
  type.Field("heightScale", &TreeInstance::heightScale);
}

LR_COMPONENT(Terrain) {
  type.Field("heightmap", &Terrain::heightmap);
  type.Field("size", &Terrain::size);
  type.Field("treeInstances", &Terrain::treeInstances);
  type.Field("treeDistance", &Terrain::treeDistance);
  type.Field("textureMetres", &Terrain::textureMetres);
}

// Null when no terrain is enabled. A terrain that is disabled and enabled again rejoins at the
// back of the list.
Terrain* Terrain::activeTerrain() {
  return enabled_.empty() ? nullptr : enabled_.front();
}

void Terrain::OnEnable() {
  enabled_.push_back(this);
}

void Terrain::OnDisable() {
  std::erase(enabled_, this);
}

void Terrain::Awake() {
  auto* collider = GetComponent<TerrainCollider>();
  if (!collider) collider = gameObject().AddComponent<TerrainCollider>();
  std::string why;
  if (!LoadHeights(*collider, why)) {
    Log::Error("Terrain '" + gameObject().name + "': height map '" + heightmap +
               "' cannot be read (" + why + "); the ground stays flat");
    collider->SetHeights(2, 2, {size.x, size.z}, {0, 0, 0, 0});
  }
  // A misplaced tree is reported but kept: a position in metres such as (150, 0, 40) gives a
  // warning.
  for (size_t i = 0; i < treeInstances.size(); ++i) {
    const Vec3& p = treeInstances[i].position;
    if (glm::any(glm::lessThan(p, Vec3(0.0f))) || glm::any(glm::greaterThan(p, Vec3(1.0f))))
      Log::Warning("Terrain '" + gameObject().name + "': tree " + std::to_string(i) +
                   " lies outside the terrain (its position is normalised, each axis 0 to 1)");
  }
  BuildSurface(*collider);
}

bool Terrain::LoadHeights(TerrainCollider& collider, std::string& why) const {
  // The check goes by whole path parts: "a/../b.png" is refused, while "a..b.png" passes.
  const std::filesystem::path path(heightmap);
  if (heightmap.empty()) {
    why = "none named";
    return false;
  }
  // Authored paths stay inside the assets folder.
  if (path.is_absolute() || std::find(path.begin(), path.end(), "..") != path.end()) {
    why = "outside the assets folder";
    return false;
  }
  const std::string full = Engine::Current().System<AssetDatabase>().FullPath(heightmap);
  int w = 0, h = 0, channels = 0;
  // The flip setting is global to stb_image, so it is set here; the loop below does its own flip
  // and a second would undo it.
  stbi_set_flip_vertically_on_load(0);
  // Eight-bit images come back stretched to sixteen bits.
  stbi_us* pixels = stbi_load_16(full.c_str(), &w, &h, &channels, 1);
  if (!pixels) {
    why = stbi_failure_reason();
    return false;
  }
  std::vector<float> heights(size_t(w) * size_t(h));
  // Row 0 of the image is the far edge but the last row of heights: with h = 3 it starts at index
  // 2 * w. A pixel of 13107 is a fifth of 65535, so with size.y = 20 it becomes 4 metres.
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < w; ++x)
      heights[size_t(h - 1 - row) * w + x] = float(pixels[size_t(row) * w + x]) / 65535.0f * size.y;
  stbi_image_free(pixels);
  if (w < 2 || h < 2) {
    why = "it is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, less than 2 x 2";
    return false;
  }
  collider.SetHeights(w, h, {size.x, size.z}, std::move(heights));
  // The collider already holds the heights when they are refused; Awake then overwrites them with
  // the flat ground.
  if (std::string fault = collider.Validate(); !fault.empty()) {
    why = fault;
    return false;
  }
  return true;
}

void Terrain::BuildSurface(const TerrainCollider& collider) {
  surface_ = std::make_shared<Mesh>();
  Mesh& mesh = *surface_;
  collider.Triangles(mesh.vertices, mesh.triangles);
  // Drawn meshes take the turn of their first two edges as the way they face: up here.
  for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3)
    std::swap(mesh.triangles[t + 1], mesh.triangles[t + 2]);
  // With 4 metres per repeat, a vertex at x = 10, z = 6 gets uv (2.5, 1.5). Zero or negative
  // values count as 1, which avoids dividing by zero.
  const float metres = textureMetres > 0 ? textureMetres : 1.0f;
  mesh.uv.reserve(mesh.vertices.size());
  for (const Vec3& v : mesh.vertices) mesh.uv.push_back(Vec2(v.x, v.z) / metres);
  mesh.RecalculateNormals();
  ++mesh.version;
  auto* filter = GetComponent<MeshFilter>();
  if (!filter) filter = gameObject().AddComponent<MeshFilter>();
  // The filter gets a plain pointer, so surface_ must keep the mesh alive while it is drawn.
  filter->mesh = surface_.get();
}

// The lookup is in the terrain's own space: for an unrotated, unscaled object at y = 5, a height
// of 3 gives 8. Without a collider the answer is the object's own height.
float Terrain::SampleHeight(const Vec3& worldPosition) const {
  const auto* collider = GetComponent<TerrainCollider>();
  if (!collider) return transform().position().y;
  const Vec3 local = transform().InverseTransformPoint(worldPosition);
  return transform().TransformPoint({local.x, collider->HeightAt(local.x, local.z), local.z}).y;
}

}  // namespace engine
