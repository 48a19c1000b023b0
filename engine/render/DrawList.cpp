#include "engine/render/DrawList.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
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
  static const Material* fallback = [] {
    auto* m = new Material();  // lives as long as the process
    m->assetPath = "material:default";
    m->color = Color(0.8f, 0.8f, 0.8f, 1.0f);
    return m;
  }();
  return *fallback;
}

size_t DrawList::instanceCount() const {
  size_t n = 0;
  for (auto& b : batches_) n += b.instances.size();
  return n;
}

bool DrawList::Visible(const Mesh& mesh, const Mat4& model) const {
  Bounds b = mesh.bounds();
  Vec3 center = Vec3(model * Vec4(b.center, 1.0f));
  float scale = std::max(
      {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  float radius = glm::length(b.extents) * scale;
  for (const Vec4& p : planes_)
    if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
  return true;
}

void DrawList::AddMesh(const Mesh& mesh, const Material& material, const Mat4& model,
                       const Color& tint, bool castsShadow) {
  DrawBatch b;
  b.mesh = &mesh;
  b.material = &material;
  b.queue = material.GetRenderQueue();
  b.distance = Distance(eye_, Vec3(model[3]));
  b.instances.push_back({model, tint, castsShadow});
  batches_.push_back(std::move(b));
}

void DrawList::Build(const Camera& camera) {
  Build(camera.projectionMatrix() * camera.worldToCameraMatrix(), camera.viewPosition(),
        camera.cullingMask);
}

void DrawList::Build(const Mat4& viewProjection, const Vec3& eye, int cullingMask) {
  batches_.clear();
  culled_ = 0;
  eye_ = eye;
  // The six planes of the view, pointing inwards (Gribb and Hartmann).
  Mat4 m = glm::transpose(viewProjection);
  planes_.clear();
  for (int i = 0; i < 3; ++i) {
    planes_.push_back(m[3] + m[i]);
    planes_.push_back(m[3] - m[i]);
  }
  for (Vec4& p : planes_) p /= glm::length(Vec3(p));

  auto drawn = [&](const Component& c) {
    return c.isActiveAndEnabled() && (cullingMask & (1 << c.gameObject().layer)) != 0;
  };
  for (MeshRenderer* r : ComponentRegistry<MeshRenderer>::Members()) {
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
    Mat4 root = rig->transform().localToWorldMatrix();
    const Material* material = rig->material.get() ? rig->material.get() : &DefaultMaterial();
    for (const CharacterRig::Part& part : rig->Evaluate()) {
      const Mesh& mesh = Mesh::Primitive(part.shape);
      Mat4 model = root * part.local;
      if (!Visible(mesh, model)) {
        ++culled_;
        continue;
      }
      AddMesh(mesh, *material, model, part.color);
    }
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
  std::map<std::tuple<int, const Material*, const Mesh*>, size_t> index;
  std::vector<DrawBatch> blended;
  for (DrawBatch& b : batches_) {
    if (b.kind != DrawBatch::Kind::Mesh || b.queue >= renderQueue::kFirstTransparent) {
      blended.push_back(std::move(b));
      continue;
    }
    auto key = std::make_tuple(b.queue, b.material, b.mesh);
    auto [it, added] = index.emplace(key, merged.size());
    if (added)
      merged.push_back(std::move(b));
    else
      merged[it->second].instances.push_back(b.instances[0]);
  }
  std::stable_sort(merged.begin(), merged.end(),
                   [](const DrawBatch& a, const DrawBatch& b) { return a.queue < b.queue; });
  std::stable_sort(blended.begin(), blended.end(), [](const DrawBatch& a, const DrawBatch& b) {
    return a.queue != b.queue ? a.queue < b.queue : a.distance > b.distance;
  });
  batches_ = std::move(merged);
  for (DrawBatch& b : blended) batches_.push_back(std::move(b));
}

}  // namespace engine
