#include "engine/render/ShadowMap.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlProgram.h"
#include "engine/render/ShaderSources.h"

namespace engine {

namespace {
// How far toward the light casters are looked for, in metres.
constexpr float kDepth = 120.0f;
}  // namespace

ShadowMap::ShadowMap() {
  depth_ = std::make_unique<GlProgram>(
      "shadow depth", std::string(shaderSources::kSkinning) + shaderSources::kShadowDepthVertex,
      shaderSources::kShadowDepthFragment);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // Compared in the sampler, and filtered: four samples for the price of one.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  GLint drawing = 0;  // made in the middle of a frame, which goes on where it was
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawing);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);  // the form both desktop GL and WebGL2 have
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(drawing));
}

ShadowMap::~ShadowMap() {
  if (!GlProgram::ContextAlive()) return;
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

Mat4 ShadowMap::LightViewProjection(const Camera& camera, Vec3 lightDirection) {
  const Vec3 direction = Normalize(lightDirection);
  Vec3 ahead = camera.transform().forward();
  ahead.y = 0;
  ahead = Normalize(ahead);
  Vec3 center = camera.shadowFocus ? camera.shadowFocus->position() + ahead * kFocusAhead
                                   : camera.viewPosition() + ahead * kAhead;
  // Straight down, "up" in the light's image is the camera's heading instead.
  const Vec3 up =
      std::abs(direction.y) > 0.99f ? (ahead == Vec3(0.0f) ? vec3::forward : ahead) : vec3::up;
  const Mat4 turn = glm::lookAtLH(Vec3(0.0f), direction, up);
  Vec3 local = Vec3(turn * Vec4(center, 1.0f));
  const float texel = 2 * kRadius / float(kSize);
  local.x = std::floor(local.x / texel) * texel;
  local.y = std::floor(local.y / texel) * texel;
  center = Vec3(glm::inverse(turn) * Vec4(local, 1.0f));
  const Mat4 view = glm::lookAtLH(center - direction * kDepth, center, up);
  return glm::orthoLH_NO(-kRadius, kRadius, -kRadius, kRadius, 0.0f, 2 * kDepth) * view;
}

void ShadowMap::Begin(const Mat4& lightViewProjection) {
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer_);
  glGetIntegerv(GL_VIEWPORT, previousViewport_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, kSize, kSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // Both faces: thin walls and open boxes cast too. The offset keeps lit faces from
  // shadowing themselves.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  depth_->Use();
  depth_->Set("uViewProjection", lightViewProjection);
}

void ShadowMap::End() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer_));
  glViewport(previousViewport_[0], previousViewport_[1], previousViewport_[2],
             previousViewport_[3]);
}

}  // namespace engine
