#pragma once
// What a camera draws this frame, as the list of draw calls the renderer issues: opaque meshes
// grouped into one instanced call per mesh and material, in render-queue order; then blended
// things (transparent meshes, particles, trails, labels) one call each, farthest first. A label
// is a Text with no Canvas above it, drawn in the world. Characters are skinned meshes: their
// batches carry each instance's bones. Built without any GL, so it can be counted and checked
// headless.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class ParticleBurst;
class Text;
class TrailRenderer;

struct DrawInstance {
  Mat4 model;
  Color tint;  // multiplies the material's colour
  bool castsShadow = true;
};

struct DrawBatch {
  enum class Kind { Mesh, Particles, Trail, Label };
  Kind kind = Kind::Mesh;
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  const ParticleBurst* particles = nullptr;
  const TrailRenderer* trail = nullptr;
  const Text* label = nullptr;
  int queue = 0;
  float distance = 0;  // from the camera, for blended things
  std::vector<DrawInstance> instances;
  std::vector<Mat4> bones;  // a skinned mesh's: CharacterRig::kBoneCount per instance, in order
};

class DrawList {
 public:
  // From the enabled renderers, particles, trails and texts of the running engine.
  void Build(const Camera& camera);
  // The same for a view that is no camera's (a light's, for its shadows), drawing every layer
  // in `cullingMask`.
  void Build(const Mat4& viewProjection, const Vec3& eye, int cullingMask);
  // What casts a shadow from a light shining along `lightDirection` (its view
  // `lightViewProjection`) into a camera's view: what the light sees, less what neither stands
  // in the camera's view nor throws its shadow into it.
  void BuildCasters(const Mat4& lightViewProjection, const Vec3& lightDirection,
                    const Camera& camera);
  const std::vector<DrawBatch>& batches() const { return batches_; }
  size_t drawCallCount() const { return batches_.size(); }
  size_t instanceCount() const;
  // Objects left out because they were outside the camera's view.
  size_t culledCount() const { return culled_; }

  // The material for renderers that name none.
  static const Material& DefaultMaterial();

 private:
  void AddMesh(const Mesh& mesh, const Material& material, const Mat4& model, const Color& tint,
               bool castsShadow = true);
  bool Visible(const Mesh& mesh, const Mat4& model) const;
  bool Visible(const Vec3& center, float radius) const;

  std::vector<DrawBatch> batches_;
  std::vector<Vec4> planes_;
  std::vector<Vec4> receivers_;  // the camera's view, when building shadow casters
  Vec3 sweep_{0.0f};             // how far along the light a shadow reaches
  Vec3 eye_{0.0f};
  size_t culled_ = 0;
};

}  // namespace engine
