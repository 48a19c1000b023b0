/*
 * Gathers what a view shows into batches, then orders them for drawing. Build walks the registries
 * of renderers, characters, particles, trails and texts, drops what is disabled or masked out, and
 * tests meshes and characters against the view's planes. Each survivor first becomes a batch of
 * its own; a second pass merges opaque meshes and sorts the blended rest by distance. BuildCasters
 * runs the same Build through a light's view, with the camera's planes set beforehand as a second
 * test. Batches hold plain pointers, so the things they name must outlive their use.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterMesh.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace engine {

const Material& DrawList::DefaultMaterial() {
  // Made once and shared, so that renderers without a material have the same pointer and can still
  // merge into one batch.
  static const Material* fallback = [] {
    auto* m = new Material();  // lives as long as the process
    m->assetPath = "material:default";
    m->color = Color(0.8f, 0.8f, 0.8f, 1.0f);
    return m;
  }();
  return *fallback;
}

size_t DrawList::instanceCount() const {
  // Particle and trail batches carry no instances and add nothing here; a label adds one.
  size_t n = 0;
  for (auto& b : batches_) n += b.instances.size();
  return n;
}

namespace {

// The six planes of a view, pointing inwards (Gribb and Hartmann).
std::vector<Vec4> Planes(const Mat4& viewProjection) {
  // glm stores columns, so the transpose makes m[i] a row of the matrix. A point is inside when -w
  // <= x <= w, likewise for y and z, which gives the sums and differences below.
  const Mat4 m = glm::transpose(viewProjection);
  std::vector<Vec4> planes;
  for (int i = 0; i < 3; ++i) {
    planes.push_back(m[3] + m[i]);
    planes.push_back(m[3] - m[i]);
  }
  // With normals of length 1 the plane test gives a true distance, which can be compared with a
  // radius.
  for (Vec4& p : planes) p /= glm::length(Vec3(p));
  return planes;
}

float LargestScale(const Mat4& model) {
  return std::max(
      {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
}

}  // namespace

bool DrawList::Visible(const Mesh& mesh, const Mat4& model) const {
  Bounds b = mesh.bounds();
  // The box is tested as a sphere around it: extents (1, 2, 2) give a radius of 3, and a model
  // scaled by 2 makes it 6.
  return Visible(Vec3(model * Vec4(b.center, 1.0f)), glm::length(b.extents) * LargestScale(model));
}

// A sphere is dropped only when wholly behind a plane: at distance -1.5 a radius of 2 still
// counts. A caster is dropped when both ends of its sweep lie behind the same camera plane, since
// then everything between them does too. For a plain Build receivers_ is empty and the second loop
// does nothing.
bool DrawList::Visible(const Vec3& center, float radius) const {
  for (const Vec4& p : planes_)
    if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
  // A caster counts while it or its shadow, swept along the light, may be in the camera's
  // view.
  for (const Vec4& p : receivers_)
    if (glm::dot(Vec3(p), center) + p.w < -radius &&
        glm::dot(Vec3(p), center + sweep_) + p.w < -radius)
      return false;
  return true;
}

void DrawList::AddMesh(const Mesh& mesh, const Material& material, const Mat4& model,
                       const Color& tint, bool castsShadow) {
  DrawBatch b;
  b.mesh = &mesh;
  b.material = &material;
  b.queue = material.GetRenderQueue();
  // Measured to the model's origin, not to the middle of its bounds.
  b.distance = Distance(eye_, Vec3(model[3]));
  b.instances.push_back({model, tint, castsShadow});
  batches_.push_back(std::move(b));
}

void DrawList::Build(const Camera& camera) {
  Build(camera.projectionMatrix() * camera.worldToCameraMatrix(), camera.viewPosition(),
        camera.cullingMask);
}

void DrawList::BuildCasters(const Mat4& lightViewProjection, const Vec3& lightDirection,
                            const Camera& camera) {
  // A shadow reaches no farther than the light's view is deep.
  constexpr float kReach = 240.0f;
  // Build reads receivers_ and sweep_ through Visible, so both are set before it and the planes
  // cleared after it; left in place, they would cull the next camera's list as well.
  receivers_ = Planes(camera.projectionMatrix() * camera.worldToCameraMatrix());
  sweep_ = Normalize(lightDirection) * kReach;
  Build(lightViewProjection, camera.viewPosition(), camera.cullingMask);
  receivers_.clear();
}

void DrawList::Build(const Mat4& viewProjection, const Vec3& eye, int cullingMask) {
  batches_.clear();
  culled_ = 0;
  eye_ = eye;
  planes_ = Planes(viewProjection);

  auto drawn = [&](const Component& c) {
    return c.isActiveAndEnabled() && (cullingMask & (1 << c.gameObject().layer)) != 0;
  };
  for (MeshRenderer* r : ComponentRegistry<MeshRenderer>::Members()) {
    // Cleared first, so that each skip below leaves the renderer marked as unseen.
    r->isVisible = false;
    if (!drawn(*r)) continue;
    auto* filter = r->GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->GetMesh() : nullptr;
    if (!mesh || mesh->triangles.empty()) continue;
    Mat4 model = r->transform().localToWorldMatrix();
    auto materials = r->GetSharedMaterials();
    if (materials.empty()) materials.push_back(const_cast<Material*>(&DefaultMaterial()));
    // A sky surrounds the eye wherever its object stands.
    const bool sky = materials[0]->IsSky();
    if (!sky && !Visible(*mesh, model)) {
      ++culled_;
      continue;
    }
    r->isVisible = true;
    for (Material* material : materials)
      AddMesh(*mesh, *material, model, Color(1.0f), r->castShadows);
  }
  for (CharacterRig* rig : ComponentRegistry<CharacterRig>::Members()) {
    if (!drawn(*rig)) continue;
    const Mat4 root = rig->transform().localToWorldMatrix();
    // Whatever the pose, the body stays within its height of its middle.
    const float reach = rig->height * LargestScale(root);
    if (!Visible(Vec3(root * Vec4(0, rig->height * 0.5f, 0, 1)), reach)) {
      ++culled_;
      continue;
    }
    const Material* material = rig->material.get() ? rig->material.get() : &DefaultMaterial();
    // The model matrix leaves out the rig's height, because the bones already scale the body to
    // it.
    AddMesh(CharacterMesh::Get(CharacterMesh::ShapeOf(*rig)), *material, root, Color(1.0f));
    const CharacterRig::Bones bones = rig->EvaluateBones();
    // AddMesh has just pushed this character's batch, so back() is the right one; nothing may be
    // added in between.
    batches_.back().bones.assign(bones.begin(), bones.end());
  }
  for (ParticleBurst* p : ComponentRegistry<ParticleBurst>::Members()) {
    if (!drawn(*p) || p->particles().empty()) continue;
    DrawBatch b;
    b.kind = DrawBatch::Kind::Particles;
    b.particles = p;
    b.queue = renderQueue::kTransparent;
    b.distance = Distance(eye_, p->transform().position());
    batches_.push_back(std::move(b));
  }
  for (TrailRenderer* t : ComponentRegistry<TrailRenderer>::Members()) {
    if (!drawn(*t) || t->positionCount() < 2) continue;
    DrawBatch b;
    b.kind = DrawBatch::Kind::Trail;
    b.trail = t;
    b.queue = renderQueue::kTransparent;
    b.distance = Distance(eye_, t->transform().position());
    batches_.push_back(std::move(b));
  }
  // Texts under a canvas are the user interface's; the rest stand in the world.
  for (Text* t : ComponentRegistry<Text>::Members()) {
    if (!drawn(*t) || t->text.empty() || t->gameObject().GetComponentInParent<Canvas>()) continue;
    DrawBatch b;
    b.kind = DrawBatch::Kind::Label;
    b.label = t;
    b.queue = renderQueue::kTransparent;
    b.distance = Distance(eye_, t->transform().position());
    b.instances.push_back({t->transform().localToWorldMatrix(), t->color});
    batches_.push_back(std::move(b));
  }

  // Opaque calls of the same queue, material and mesh become one instanced call.
  std::vector<DrawBatch> merged;
  // Meshes are compared by address, so characters merge only because CharacterMesh::Get returns
  // one shared mesh for equal shapes.
  std::map<std::tuple<int, const Material*, const Mesh*>, size_t> index;
  std::vector<DrawBatch> blended;
  for (DrawBatch& b : batches_) {
    if (b.kind != DrawBatch::Kind::Mesh || b.queue >= renderQueue::kFirstTransparent) {
      blended.push_back(std::move(b));
      continue;
    }
    auto key = std::make_tuple(b.queue, b.material, b.mesh);
    auto [it, added] = index.emplace(key, merged.size());
    if (added) {
      merged.push_back(std::move(b));
    } else {
      DrawBatch& into = merged[it->second];
      // An unmerged mesh batch holds exactly one instance. Its bones are appended in the same step
      // to keep both lists in order: three alike characters give 3 instances and 27 bones, the
      // second one's starting at 9.
      into.instances.push_back(b.instances[0]);
      into.bones.insert(into.bones.end(), b.bones.begin(), b.bones.end());
    }
  }
  std::stable_sort(merged.begin(), merged.end(),
                   [](const DrawBatch& a, const DrawBatch& b) { return a.queue < b.queue; });
  // Blending needs what lies behind to be drawn first, so within a queue distance 12 comes before
  // 5. Ties keep the order in which they were gathered.
  std::stable_sort(blended.begin(), blended.end(), [](const DrawBatch& a, const DrawBatch& b) {
    return a.queue != b.queue ? a.queue < b.queue : a.distance > b.distance;
  });
  batches_ = std::move(merged);
  for (DrawBatch& b : blended) batches_.push_back(std::move(b));
}

}  // namespace engine
