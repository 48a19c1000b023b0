/*
 * Draws a frame with OpenGL. Render sizes the targets, draws the enabled cameras from low to high
 * depth into the scene's image, runs the full-screen passes, copies the result to the window and
 * puts the user interface on top. DrawCamera builds a list of batches, renders the shadow map,
 * sets the uniforms the batches share and hands the batches to DrawMeshBatch or DrawDynamic.
 * Meshes are uploaded when first drawn and kept in meshes_ by address, while one instance buffer
 * is refilled for each instanced draw. The constructor and the drawing need a current GL context.
 */
#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <sstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// DrawCamera drops lights beyond these counts. The mesh shader's light arrays are indexed up to
// them and must be at least as long.
constexpr int kMaxLights = 4;
constexpr int kMaxPointLights = 8;
constexpr GLuint kInstanceFloats = 20;  // model matrix and tint
// Position 3, normal 3, uv 2, colour 4, bone indices 4 and weights 4, in the order Upload writes
// them.
constexpr GLuint kVertexFloats = 20;

GLenum GlFactor(BlendFactor f) {
  switch (f) {
    case BlendFactor::Zero:
      return GL_ZERO;
    case BlendFactor::One:
      return GL_ONE;
    case BlendFactor::DstColor:
      return GL_DST_COLOR;
    case BlendFactor::SrcColor:
      return GL_SRC_COLOR;
    case BlendFactor::OneMinusDstColor:
      return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlpha:
      return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcColor:
      return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DstAlpha:
      return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha:
      return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::SrcAlphaSaturate:
      return GL_SRC_ALPHA_SATURATE;
    case BlendFactor::OneMinusSrcAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;
}

// The constructor describes this layout to GL, so a changed member type needs its attribute
// pointer changed too.
struct ColoredVertex {
  Vec3 position;
  Color color;
  Vec2 uv;
};

// A world label's glyphs in its object's x-y plane, read from its -z side, centred on the
// object: fontSize 24 stands 0.24 m tall at scale 1.
void AddLabel(const Font& font, const Text& text, const Mat4& model, const Color& color,
              std::vector<ColoredVertex>& v) {
  const float size = text.fontSize * 0.01f;
  std::vector<std::string> lines;
  std::istringstream in(text.text);
  // getline makes no extra line of a trailing newline, and an empty text gives no lines and so no
  // vertices.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const float lineHeight = (font.ascent(size) - font.descent(size)) * 1.1f;
  // Centres the block on y = 0: its top is half the total height up, and the first baseline lies
  // one ascent below that. Two lines of height 0.3 with an ascent of 0.2 have their baselines at
  // 0.1 and -0.2.
  float baseline = lineHeight * float(lines.size()) * 0.5f - font.ascent(size);
  auto at = [&](float x, float y) { return Vec3(model * Vec4(x, y, 0.0f, 1.0f)); };
  for (const std::string& line : lines) {
    const float width = font.Measure(line, size);
    // Left-aligned text starts at the object's x = 0, right-aligned text ends there and centred
    // text straddles it: a width of 2 starts at 0, -2 or -1.
    float x = text.alignment == TextAlign::Left ? 0.0f : -width;
    if (text.alignment == TextAlign::Center) x *= 0.5f;
    for (const Font::Glyph& g : font.Layout(line, {x, baseline}, size)) {
      ColoredVertex a{at(g.min.x, g.min.y), color, g.uvMin},
          b{at(g.max.x, g.min.y), color, {g.uvMax.x, g.uvMin.y}},
          c{at(g.max.x, g.max.y), color, g.uvMax},
          d{at(g.min.x, g.max.y), color, {g.uvMin.x, g.uvMax.y}};
      v.insert(v.end(), {a, b, c, a, c, d});
    }
    baseline -= lineHeight;
  }
}

}  // namespace

Renderer::Renderer() : Renderer(Options{}) {}

Renderer::Renderer(const Options& options) {
  using namespace shaderSources;
  mesh_ = std::make_unique<GlProgram>("mesh", std::string(kSkinning) + kMeshVertex, kMeshFragment);
  fxaa_ = std::make_unique<GlProgram>("fxaa", kFullscreenVertex, kFxaaFragment);
  sky_ = std::make_unique<GlProgram>("sky", kSkyVertex, kSkyFragment);
  colored_ = std::make_unique<GlProgram>("colored", kColoredVertex, kColoredFragment);
  label_ = std::make_unique<GlProgram>("label", kColoredVertex, kLabelFragment);
  blit_ = std::make_unique<GlProgram>("blit", kFullscreenVertex, kBlitFragment);
  fog_ = std::make_unique<GlProgram>("fog", kFullscreenVertex, kFogFragment);
  textures_ = std::make_unique<TextureCache>();
  // The UI renderer is given the texture cache by reference, so the cache is made before it and,
  // in the destructor, released after it.
  ui_ = std::make_unique<UiRenderer>(*textures_, options.fontPath);

  glGenBuffers(1, &instanceBuffer_);
  // A core GL context does not draw without a bound vertex array; the full-screen passes read no
  // attributes and bind this empty one.
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &dynamicVao_);
  glGenBuffers(1, &dynamicBuffer_);
  glBindVertexArray(dynamicVao_);
  // The pointer calls below store this buffer in the vertex array, so DrawDynamic can refill the
  // buffer without describing the layout again.
  glBindBuffer(GL_ARRAY_BUFFER, dynamicBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex),
                        reinterpret_cast<void*>(offsetof(ColoredVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex),
                        reinterpret_cast<void*>(offsetof(ColoredVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex),
                        reinterpret_cast<void*>(offsetof(ColoredVertex, uv)));
  glBindVertexArray(0);
}

Renderer::~Renderer() {
  ui_.reset();
  textures_.reset();
  if (!GlProgram::ContextAlive()) return;  // the window went first, and its objects with it
  for (auto& [mesh, gpu] : meshes_) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vertices);
    glDeleteBuffers(1, &gpu.indices);
  }
  // ping_ and pong_ get no depth texture. Their name stays 0, which GL's delete calls ignore.
  for (Target* t : {&scene_, &ping_, &pong_}) {
    glDeleteFramebuffers(1, &t->framebuffer);
    glDeleteTextures(1, &t->color);
    glDeleteTextures(1, &t->depth);
  }
  glDeleteFramebuffers(1, &msaa_.framebuffer);
  glDeleteRenderbuffers(1, &msaa_.color);
  glDeleteRenderbuffers(1, &msaa_.depth);
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteTextures(1, &boneTexture_);
  glDeleteBuffers(1, &dynamicBuffer_);
  glDeleteVertexArrays(1, &dynamicVao_);
  glDeleteVertexArrays(1, &emptyVao_);
}

Renderer::GpuMesh& Renderer::Upload(const Mesh& mesh) {
  GpuMesh& gpu = meshes_[&mesh];
  // A new entry has no vertex array yet, so a mesh whose version is still 0 is uploaded as well.
  if (gpu.vao && gpu.version == mesh.version) return gpu;
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertices);
    glGenBuffers(1, &gpu.indices);
  }
  gpu.version = mesh.version;
  // Position, normal, uv, colour, bone indices and weights; a mesh without colours is white,
  // one without bones has all of each vertex on bone 0 (unused while the batch is unskinned).
  std::vector<float> data;
  data.reserve(mesh.vertexCount() * kVertexFloats);
  for (size_t i = 0; i < mesh.vertexCount(); ++i) {
    // Lists shorter than the vertices are filled up with defaults, so a vertex is written at its
    // full 20 floats and the stride holds.
    const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
    const Vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2(0);
    const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color(1.0f);
    const Vec4 bones = i < mesh.boneIndices.size() ? mesh.boneIndices[i] : Vec4(0.0f);
    const Vec4 weights = i < mesh.boneWeights.size() ? mesh.boneWeights[i] : Vec4(1, 0, 0, 0);
    const Vec3& p = mesh.vertices[i];
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    data.insert(data.end(), {c.r, c.g, c.b, c.a, bones.x, bones.y, bones.z, bones.w});
    data.insert(data.end(), {weights.x, weights.y, weights.z, weights.w});
  }
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = kVertexFloats * sizeof(float);
  struct Attribute {
    GLuint location;
    GLint size;
    size_t offset;
  };
  // Location, component count and offset in floats: the colour starts 8 floats, or 32 bytes, into
  // a vertex. Locations 3 to 7 are left free for the instance data set up below.
  for (const Attribute& a :
       {Attribute{0, 3, 0}, {1, 3, 3}, {2, 2, 6}, {8, 4, 8}, {9, 4, 12}, {10, 4, 16}}) {
    glEnableVertexAttribArray(a.location);
    glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(a.offset * sizeof(float)));
  }
  // The vertex array remembers its index buffer, so this bind has to happen while gpu.vao is
  // bound, and drawing need not repeat it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.triangles.size() * sizeof(int)),
               mesh.triangles.data(), GL_STATIC_DRAW);
  gpu.indexCount = GLsizei(mesh.triangles.size());
  // Per instance: the model matrix as four columns, then the tint.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Locations 3 to 6 take the matrix columns at bytes 0, 16, 32 and 48, and location 7 the tint at
  // 64. The divisor of 1 moves them on once per instance instead of once per vertex.
  for (GLuint c = 0; c < 5; ++c) {
    glEnableVertexAttribArray(3 + c);
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                          reinterpret_cast<void*>(c * 4 * sizeof(float)));
    glVertexAttribDivisor(3 + c, 1);
  }
  glBindVertexArray(0);
  return gpu;
}

void Renderer::EnsureMultisampled(int width, int height, int samples) {
  // With multisampling off the size does not matter, so a resize alone causes no work.
  if (samples == msaa_.samples &&
      (samples == 0 || (msaa_.width == width && msaa_.height == height)))
    return;
  if (!msaa_.framebuffer) {
    glGenFramebuffers(1, &msaa_.framebuffer);
    glGenRenderbuffers(1, &msaa_.color);
    glGenRenderbuffers(1, &msaa_.depth);
  }
  msaa_.samples = samples;
  msaa_.width = width;
  msaa_.height = height;
  // Switched off, the old storage is kept. Switching on again changes the sample count, so the
  // storage is then made anew at the current size.
  if (samples == 0) return;
  glBindRenderbuffer(GL_RENDERBUFFER, msaa_.color);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, msaa_.depth);
  // Resolving depth with a blit requires the same depth format on both sides, so this must stay
  // equal to the format of scene_.depth.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, msaa_.framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaa_.color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaa_.depth);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::EnsureTargets(int width, int height) {
  // Comes before the early return below because the anti-aliasing setting can change while the
  // size stays the same.
  EnsureMultisampled(width, height,
                     QualitySettings::Main().antiAliasing == AntiAliasing::Msaa4 ? 4 : 0);
  if (scene_.framebuffer && scene_.width == width && scene_.height == height) return;
  // Two spare images besides the scene's let a pass read one while it writes another. On a resize
  // the GL names are reused and just the storage is replaced.
  for (Target* t : {&scene_, &ping_, &pong_}) {
    if (!t->framebuffer) glGenFramebuffers(1, &t->framebuffer);
    if (!t->color) glGenTextures(1, &t->color);
    t->width = width;
    t->height = height;
    glBindTexture(GL_TEXTURE_2D, t->color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps; without them the texture would count as
    // incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->color, 0);
  }
  // Only the scene's image has depth; the passes read it as a texture.
  if (!scene_.depth) glGenTextures(1, &scene_.depth);
  glBindTexture(GL_TEXTURE_2D, scene_.depth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // Depth is read as stored, since blending two neighbours across an edge would give a distance at
  // which nothing stands.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, scene_.depth, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::ApplyBlend(const Material& material) {
  if (material.IsBlended()) {
    glEnable(GL_BLEND);
    glBlendFunc(GlFactor(material.SrcBlend()), GlFactor(material.DstBlend()));
  } else {
    glDisable(GL_BLEND);
  }
  // The mask also gates glClear. A material that leaves it off would stop the next depth clear, so
  // DrawCamera turns it back on before clearing and when it is done.
  glDepthMask(material.ZWrite() ? GL_TRUE : GL_FALSE);
}

// Expects `program` to be in use and texture unit 0 to be active, because the material's texture
// goes to whichever unit is active. The sky and ordinary meshes share this path.
void Renderer::DrawMeshBatch(GlProgram& program, const DrawBatch& batch) {
  const Material& material = *batch.material;
  program.Set("uLit", material.GetShader().program == "Unlit" ? 0 : 1);
  program.Set("uColor", material.color);
  program.Set("uTexOffset", material.mainTextureOffset);
  program.Set("uTexScale", material.mainTextureScale);
  program.Set("uWorldTile", material.worldTile);
  program.Set("uEmission", Vec3(material.emission));
  glBindTexture(GL_TEXTURE_2D, textures_->Get(material.mainTexture));
  ApplyBlend(material);
  DrawInstances(program, *batch.mesh, batch.instances, batch.bones);
}

void Renderer::UploadBones(const std::vector<Mat4>& bones, size_t instances) {
  // Three texels a bone: the rows of its affine matrix; a row of bones per instance.
  std::vector<float> rows;
  // glm indexes by column first, so m[c][r] with a fixed r walks along a row. The fourth row of an
  // affine matrix is 0, 0, 0, 1 and is left out, which makes 12 floats a bone.
  rows.reserve(bones.size() * 12);
  for (const Mat4& m : bones)
    for (int r = 0; r < 3; ++r) rows.insert(rows.end(), {m[0][r], m[1][r], m[2][r], m[3][r]});
  if (!boneTexture_) {
    glGenTextures(1, &boneTexture_);
    glBindTexture(GL_TEXTURE_2D, boneTexture_);
    // The texels are parts of matrices, so filtering must not mix neighbouring ones.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  // Unit 2 matches the value DrawInstances gives uBones. Unit 0 is made active again below for the
  // next material's texture.
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, boneTexture_);
  // Two instances of 20 bones make 40 matrices: a texture 60 texels wide and 2 high.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, GLsizei(bones.size() / instances * 3),
               GLsizei(instances), 0, GL_RGBA, GL_FLOAT, rows.data());
  glActiveTexture(GL_TEXTURE0);
}

void Renderer::DrawInstances(GlProgram& program, const Mesh& mesh,
                             const std::vector<DrawInstance>& instances,
                             const std::vector<Mat4>& bones) {
  // Bones come in equal runs, one run per instance; a count that does not divide evenly is drawn
  // unskinned. When bones are given, `instances` must not be empty, as its size is the divisor.
  const bool skinned = !bones.empty() && bones.size() % instances.size() == 0;
  program.Set("uSkinned", skinned ? 1 : 0);
  if (skinned) {
    UploadBones(bones, instances.size());
    program.Set("uBones", 2);
  }
  std::vector<float> data;
  data.reserve(instances.size() * kInstanceFloats);
  for (const DrawInstance& i : instances) {
    // The 16 floats lie in memory column by column, just as attributes 3 to 6 read them.
    const float* m = &i.model[0][0];
    data.insert(data.end(), m, m + 16);
    data.insert(data.end(), {i.tint.r, i.tint.g, i.tint.b, i.tint.a});
  }
  // Done before the binds below, because Upload changes the array buffer and leaves no vertex
  // array bound.
  GpuMesh& gpu = Upload(mesh);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // The uploaded meshes' vertex arrays point at this one buffer, so it is refilled from the start
  // for the draw that follows at once. New storage also lets the driver keep the old for draws
  // still under way.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(),
               GL_STREAM_DRAW);
  glBindVertexArray(gpu.vao);
  glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                          GLsizei(instances.size()));
  // Shadow draws come through here too, so a mesh that casts a shadow counts more than once in the
  // frame.
  ++stats_.drawCalls;
  stats_.instances += int(instances.size());
}

// The opaque casters' depth from the light, over the area the camera looks at.
Mat4 Renderer::DrawShadows(const Camera& camera, const Light& light) {
  // Made at the first shadowed camera, so no map exists while shadows stay off.
  if (!shadows_) shadows_ = std::make_unique<ShadowMap>();
  const Mat4 lightViewProjection = ShadowMap::LightViewProjection(camera, light.direction());
  // A list of its own: DrawCamera has already built list_ for the camera and draws from it after
  // the shadows.
  shadowList_.BuildCasters(lightViewProjection, light.direction(), camera);
  shadows_->Begin(lightViewProjection);
  std::vector<DrawInstance> casters;
  for (const DrawBatch& batch : shadowList_.batches()) {
    if (batch.kind != DrawBatch::Kind::Mesh || batch.queue >= renderQueue::kFirstTransparent)
      continue;
    if (!batch.bones.empty()) {  // characters always cast
      // The runs of bones are matched to instances by position, so leaving out single instances
      // would give the rest the wrong bones; the batch is drawn whole.
      DrawInstances(shadows_->depth(), *batch.mesh, batch.instances, batch.bones);
      continue;
    }
    casters.clear();
    for (const DrawInstance& i : batch.instances)
      if (i.castsShadow) casters.push_back(i);
    if (!casters.empty()) DrawInstances(shadows_->depth(), *batch.mesh, casters, {});
  }
  glBindVertexArray(0);
  // DrawCamera goes on drawing without binding its framebuffer or setting its viewport again, so
  // it relies on these being back in place after End.
  shadows_->End();
  return lightViewProjection;
}

void Renderer::DrawDynamic(const DrawBatch& batch, const Camera& camera) {
  std::vector<ColoredVertex> v;
  RenderMode blend = RenderMode::Transparent;
  const Mat4 view = camera.worldToCameraMatrix();
  if (batch.particles) {
    const ParticleBurst& p = *batch.particles;
    blend = p.blend;
    // Billboards face the camera: its right and up axes in the world.
    const Vec3 right(view[0][0], view[1][0], view[2][0]);
    // The inverse of a rotation is its transpose, so the rows of the view matrix hold the camera's
    // axes in world space.
    const Vec3 up(view[0][1], view[1][1], view[2][1]);
    for (const auto& particle : p.particles()) {
      // Corners lie half a size from the centre along each axis: a particle of size 0.2 reaches
      // 0.1 to either side.
      float h = p.SizeAt(particle) * 0.5f;
      Color c = p.ColorAt(particle);
      Vec3 o = particle.position;
      ColoredVertex a{o - right * h - up * h, c, {0, 0}}, b{o + right * h - up * h, c, {1, 0}},
          cc{o + right * h + up * h, c, {1, 1}}, d{o - right * h + up * h, c, {0, 1}};
      v.insert(v.end(), {a, b, cc, a, cc, d});
    }
    // A uniform keeps its value between draws, so particles and trails both set this one for
    // themselves.
    colored_->Set("uRound", 1);
  } else if (batch.trail) {
    const TrailRenderer& t = *batch.trail;
    blend = t.blend;
    const auto& points = t.points();
    const Vec3 eye = camera.viewPosition();
    std::vector<ColoredVertex> edge;
    for (size_t i = 0; i < points.size(); ++i) {
      // The trail's direction at a point is taken between its two neighbours, and at the ends
      // between the end and its one neighbour: of five points, point 2 uses 3 minus 1, and point 4
      // uses 4 minus 3.
      Vec3 along =
          points[std::min(i + 1, points.size() - 1)].position - points[i > 0 ? i - 1 : 0].position;
      // The cross product is at right angles to both the trail and the line to the eye, which
      // turns the strip's flat side to the camera.
      Vec3 side =
          Normalize(glm::cross(along, eye - points[i].position)) * (t.WidthAt(points[i]) * 0.5f);
      Color c = t.ColorAt(points[i]);
      float u = float(i) / float(points.size() - 1);
      edge.push_back({points[i].position - side, c, {u, 0}});
      edge.push_back({points[i].position + side, c, {u, 1}});
    }
    // Written as i + 3 because size() is unsigned and size() - 3 would wrap for an empty trail.
    // Three points give six edge vertices and two quads, at i = 0 and 2; a lone point gives two
    // vertices and no quad.
    for (size_t i = 0; i + 3 < edge.size(); i += 2)
      v.insert(v.end(), {edge[i], edge[i + 2], edge[i + 3], edge[i], edge[i + 3], edge[i + 1]});
    colored_->Set("uRound", 0);
  } else if (batch.label && ui_->font()) {
    AddLabel(*ui_->font(), *batch.label, batch.instances[0].model, batch.instances[0].tint, v);
    glBindTexture(GL_TEXTURE_2D, ui_->font()->texture());
  }
  // A label without a loaded font, or with no glyphs to show, ends here as well.
  if (v.empty()) return;
  glEnable(GL_BLEND);
  if (blend == RenderMode::Additive)
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  else
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Depth is still tested, so solid objects hide these triangles, but it is not written, so
  // overlapping ones do not cut holes in each other.
  glDepthMask(GL_FALSE);
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicBuffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(ColoredVertex)), v.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(v.size()));
  ++stats_.drawCalls;
}

void Renderer::DrawCamera(Camera& camera, bool first) {
  switch (camera.clearFlags) {
    case CameraClearFlags::SolidColor:
      glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b,
                   1.0f);
      glDepthMask(GL_TRUE);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth:
      glDepthMask(GL_TRUE);
      // The first camera has nothing beneath it to keep but the last frame's image, so it clears
      // the colour too. Later ones draw over what the earlier cameras left.
      glClear(first ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  list_.Build(camera);
  const Mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();

  // The brightest directional lights.
  std::vector<Light*> lights;
  for (Light* l : ComponentRegistry<Light>::Members())
    if (l->enabled() && l->lightType == LightType::Directional && l->intensity > 0)
      lights.push_back(l);
  // Stable, so lights of equal intensity keep their registry order. The first one matters most: it
  // casts the shadows and serves as the sun.
  std::stable_sort(lights.begin(), lights.end(),
                   [](Light* a, Light* b) { return a->intensity > b->intensity; });
  if (lights.size() > size_t(kMaxLights)) lights.resize(kMaxLights);
  // The point lights nearest the eye whose reach the eye may see.
  const Vec3 eye = camera.viewPosition();
  // The sort key is the distance to the edge of a light's reach, negative inside it: 10 m away
  // with a range of 12 gives -2 and comes before 5 m away with a range of 2, which gives 3.
  std::vector<std::pair<float, Light*>> points;
  for (Light* l : ComponentRegistry<Light>::Members())
    if (l->enabled() && l->lightType == LightType::Point && l->intensity > 0 && l->range > 0)
      points.emplace_back(Distance(eye, l->transform().position()) - l->range, l);
  std::stable_sort(points.begin(), points.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  if (points.size() > size_t(kMaxPointLights)) points.resize(kMaxPointLights);

  // The first light's shadows, when the player's settings have them.
  const bool shadowed = QualitySettings::Main().shadows && !lights.empty();
  // Drawn before mesh_->Use(), since the shadow pass switches to its own program.
  const Mat4 shadowMatrix = shadowed ? DrawShadows(camera, *lights[0]) : Mat4(1.0f);

  const RenderSettings& settings = RenderSettings::Main();
  mesh_->Use();
  mesh_->Set("uShadowed", shadowed ? 1 : 0);
  mesh_->Set("uShadowMatrix", shadowMatrix);
  // Texture units are shared out by number: 0 for the material, 1 for the shadow map and 2 for
  // bones. The fog pass puts the scene's depth on unit 1, so the shadow map is bound again for
  // each camera that has shadows.
  mesh_->Set("uShadowMap", 1);
  if (shadowed) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows_->texture());
  }
  mesh_->Set("uViewProjection", viewProjection);
  mesh_->Set("uTexture", 0);
  mesh_->Set("uAmbient", Vec3(settings.ambientLight) * settings.ambientIntensity);
  mesh_->Set("uLightCount", int(lights.size()));
  for (size_t i = 0; i < lights.size(); ++i) {
    std::string index = "[" + std::to_string(i) + "]";
    mesh_->Set("uLightDirection" + index, lights[i]->direction());
    mesh_->Set("uLightColor" + index, Vec3(lights[i]->color) * lights[i]->intensity);
  }
  mesh_->Set("uPointCount", int(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    const Light& l = *points[i].second;
    std::string index = "[" + std::to_string(i) + "]";
    mesh_->Set("uPointPosition" + index, l.transform().position());
    mesh_->Set("uPointColor" + index, Vec3(l.color) * l.intensity);
    mesh_->Set("uPointRange" + index, l.range);
  }
  mesh_->Set("uEye", eye);
  // 0 means no fog; Linear, Exponential and ExponentialSquared become 1, 2 and 3. Reordering the
  // enum would change the mode the shaders see.
  mesh_->Set("uFogMode", settings.fog ? int(settings.fogMode) + 1 : 0);
  mesh_->Set("uFogColor", settings.fogColor);
  mesh_->Set("uFog", Vec3(settings.fogDensity, settings.fogStartDistance, settings.fogEndDistance));
  // The sky shows the brightest light as its sun.
  sky_->Use();
  sky_->Set("uViewProjection", viewProjection);
  sky_->Set("uTexture", 0);
  // A light's direction is the way it shines, so the sun stands the opposite way. Without lights
  // it is put straight below, in black.
  sky_->Set("uSunDirection", lights.empty() ? Vec3(0, -1, 0) : -lights[0]->direction());
  sky_->Set("uSunColor", lights.empty() ? Vec3(0) : Vec3(lights[0]->color) * lights[0]->intensity);
  sky_->Set("uFogMode", settings.fog ? int(settings.fogMode) + 1 : 0);
  sky_->Set("uFogColor", settings.fogColor);
  colored_->Use();
  colored_->Set("uViewProjection", viewProjection);
  label_->Use();
  label_->Set("uViewProjection", viewProjection);
  label_->Set("uTexture", 0);

  glEnable(GL_DEPTH_TEST);
  // Equal depth has to pass, or a second material drawn over the same triangles as an overlay
  // would be rejected.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // front faces wind clockwise in this left-handed space
  glActiveTexture(GL_TEXTURE0);
  for (const DrawBatch& batch : list_.batches()) {
    if (batch.kind == DrawBatch::Kind::Mesh && batch.material->IsSky()) {
      if (camera.orthographic) continue;  // a sky at infinity needs a perspective
      sky_->Use();
      glDisable(GL_CULL_FACE);  // seen from inside
      DrawMeshBatch(*sky_, batch);
      glEnable(GL_CULL_FACE);
    } else if (batch.kind == DrawBatch::Kind::Mesh) {
      mesh_->Use();
      DrawMeshBatch(*mesh_, batch);
    } else {
      (batch.kind == DrawBatch::Kind::Label ? label_ : colored_)->Use();
      // Billboards, trails and labels are drawn from both sides, so their winding does not matter.
      glDisable(GL_CULL_FACE);
      DrawDynamic(batch, camera);
      glEnable(GL_CULL_FACE);
    }
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void Renderer::RunImagePasses(const std::vector<Camera*>& cameras, int screenWidth,
                              int screenHeight) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyVao_);
  Target* source = &scene_;
  for (Camera* camera : cameras) {
    for (const Camera::ImagePass& pass : camera->imagePasses()) {
      // A pass may return null to sit this frame out; the image then goes unchanged to the next
      // pass.
      Material* material = pass();
      if (!material) continue;
      // The passes write ping_, then pong_, then ping_ again. scene_ is read first and not written
      // here, so its depth stays valid for the fog.
      Target* dest = source == &ping_ ? &pong_ : &ping_;
      glBindFramebuffer(GL_FRAMEBUFFER, dest->framebuffer);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, source->color);
      if (material->GetShader().program == "Fog") {
        fog_->Use();
        fog_->Set("uImage", 0);
        fog_->Set("uDepth", 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, scene_.depth);
        fog_->Set("uNear", camera->nearClipPlane);
        fog_->Set("uFar", camera->farClipPlane);
        fog_->Set("_FogColor", material->GetColor("_FogColor"));
        fog_->Set("_FogDensity", material->GetFloat("_FogDensity"));
        fog_->Set("_FogOffset", material->GetFloat("_FogOffset"));
        glActiveTexture(GL_TEXTURE0);
      } else {
        blit_->Use();
        blit_->Set("uImage", 0);
        blit_->Set("uColor", material->color);
      }
      // Three vertices with no buffer behind them: the vertex shader has to work out their
      // positions from the vertex number.
      glDrawArrays(GL_TRIANGLES, 0, 3);
      source = dest;
    }
  }
  // Edges smoothed last, over the fogged image.
  if (QualitySettings::Main().antiAliasing == AntiAliasing::Fxaa) {
    Target* dest = source == &ping_ ? &pong_ : &ping_;
    glBindFramebuffer(GL_FRAMEBUFFER, dest->framebuffer);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source->color);
    fxaa_->Use();
    fxaa_->Set("uImage", 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    source = dest;
  }
  // The finished image goes to the window.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source->framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // At equal sizes nearest copies pixel for pixel. At a scale of 0.5, 960 x 540 is stretched to
  // 1920 x 1080, and linear filtering smooths the steps.
  const bool stretched = source->width != screenWidth || source->height != screenHeight;
  glBlitFramebuffer(0, 0, source->width, source->height, 0, 0, screenWidth, screenHeight,
                    GL_COLOR_BUFFER_BIT, stretched ? GL_LINEAR : GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
}

void Renderer::Render() {
  // The window being drawn has the last word on the size, whenever it was opened.
  Display& display = Display::Main();
  if (SDL_Window* window = SDL_GL_GetCurrentWindow())
    SDL_GL_GetDrawableSize(window, &display.width, &display.height);
  // A window reporting a size of 0 still gets targets of one pixel, as an attachment without any
  // area would leave the framebuffer incomplete.
  const int width = std::max(display.width, 1), height = std::max(display.height, 1);
  // The world may be drawn at a share of the screen's resolution (the player's quality
  // setting) and stretched to it; the user interface is drawn at the screen's.
  const QualitySettings& quality = QualitySettings::Main();
  const int sceneWidth = quality.Scaled(width), sceneHeight = quality.Scaled(height);
  EnsureTargets(sceneWidth, sceneHeight);
  // Zeroed before the first draw, so the counts describe this frame.
  stats_ = {};
  // What is drawn is the screen: cameras and touches measure the same pixels.
  if (Input::screenWidth() != width || Input::screenHeight() != height)
    Input::Current().SetScreenSize(width, height);

  std::vector<Camera*> cameras;
  for (Camera* c : ComponentRegistry<Camera>::Members())
    if (c->enabled()) cameras.push_back(c);
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](Camera* a, Camera* b) { return a->depth < b->depth; });

  // Drawn at several samples a pixel, the world is resolved into the scene's image (colour and
  // depth, for the fog) before the passes.
  const bool multisampled = msaa_.samples > 0;
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled ? msaa_.framebuffer : scene_.framebuffer);
  glViewport(0, 0, sceneWidth, sceneHeight);
  // Clearing is otherwise left to DrawCamera, so with no camera the last frame would stay on
  // screen.
  if (cameras.empty()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (size_t i = 0; i < cameras.size(); ++i) DrawCamera(*cameras[i], i == 0);
  if (multisampled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_.framebuffer);
    // A multisampled image can be resolved just between rectangles of equal size, and depth can be
    // blitted with nearest filtering alone. Stretching to the window is therefore left to
    // RunImagePasses.
    glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, sceneWidth, sceneHeight,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  }
  RunImagePasses(cameras, width, height);

  // The viewport still has the scene's size, which may be smaller. RunImagePasses has left the
  // window's framebuffer bound, so the interface lands on top of the finished image.
  glViewport(0, 0, width, height);
  stats_.uiDrawCalls = ui_->Draw(Engine::Current().scene(), width, height);
}

}  // namespace engine
