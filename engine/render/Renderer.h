#pragma once
// Draws the scene through OpenGL 3.3 core (shaders within GLSL ES 3.00) in the render phase:
// each enabled camera by depth, its draw list (the sky, instanced opaque meshes and skinned
// characters, then blended meshes, particles, trails and texts in the world back to front) lit
// by the brightest directional lights, the point lights nearest the eye, the scene's ambient
// colour and fog; then the cameras' image passes and the anti-aliasing; then the user
// interface.
// Needs a current GL context (Window::Open); headless runs simply have no Renderer. It may
// outlive the window.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Gl.h"

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"

namespace engine {

class Camera;
class GlProgram;
class Light;
class Mesh;
class ShadowMap;
class TextureCache;
class UiRenderer;

class Renderer : public EngineSystem {
 public:
  static constexpr int kOrder = 1000;  // after the systems that move things for this frame

  struct Options {
    std::string fontPath;  // empty: DejaVuSans through fontconfig
  };
  Renderer();
  explicit Renderer(const Options& options);
  ~Renderer() override;

  void Render() override;

  // What the last frame issued.
  struct Stats {
    int drawCalls = 0;
    int instances = 0;
    int uiDrawCalls = 0;
  };
  const Stats& stats() const { return stats_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
  };
  struct Target {
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };

  struct Multisampled {
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
  };

  GpuMesh& Upload(const Mesh& mesh);
  void EnsureTargets(int width, int height);
  void EnsureMultisampled(int width, int height, int samples);
  void DrawCamera(Camera& camera, bool first);
  void DrawMeshBatch(GlProgram& program, const DrawBatch& batch);
  // Skinned when `bones` holds the instances' bones.
  void DrawInstances(GlProgram& program, const Mesh& mesh,
                     const std::vector<DrawInstance>& instances, const std::vector<Mat4>& bones);
  void UploadBones(const std::vector<Mat4>& bones, size_t instances);
  // Returns the light's view and projection, for the mesh shader to look the depth up.
  Mat4 DrawShadows(const Camera& camera, const Light& light);
  void DrawDynamic(const DrawBatch& batch, const Camera& camera);
  void ApplyBlend(const Material& material);
  // The passes over the world's image, which then goes stretched to the screen.
  void RunImagePasses(const std::vector<Camera*>& cameras, int screenWidth, int screenHeight);

  std::unique_ptr<GlProgram> mesh_, sky_, colored_, label_, blit_, fog_, fxaa_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<ShadowMap> shadows_;  // made when shadows are first drawn
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  GLuint instanceBuffer_ = 0;
  GLuint boneTexture_ = 0;
  GLuint dynamicVao_ = 0, dynamicBuffer_ = 0;
  GLuint emptyVao_ = 0;
  Target scene_, ping_, pong_;  // the drawn image, and two for the passes over it
  Multisampled msaa_;           // where the world is drawn first, with Msaa4
  DrawList list_;
  DrawList shadowList_;
  Stats stats_;
};

}  // namespace engine
