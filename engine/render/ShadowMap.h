#pragma once
// The depth of the scene as the brightest directional light sees it, around the point a camera
// looks at, for the mesh shader to darken what that light cannot reach. The renderer draws the
// casters between Begin and End with the depth program.
//
//   Mat4 light = ShadowMap::LightViewProjection(camera, sun.direction());
//   shadows.Begin(light);  // depth().Use() is current; draw the casters
//   shadows.End();         // the framebuffer and viewport from before Begin are back

#include <memory>

#include "engine/render/Gl.h"

#include "engine/core/Math.h"

namespace engine {

class Camera;
class GlProgram;

class ShadowMap {
 public:
  static constexpr int kSize = 1024;           // texels along each side
  static constexpr float kRadius = 40.0f;      // metres covered around the point looked at
  static constexpr float kAhead = 24.0f;       // metres from the camera to that point
  static constexpr float kFocusAhead = 12.0f;  // or from the camera's shadow focus

  ShadowMap();
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // The light's view of a square kRadius around the point kAhead in front of the camera (or
  // kFocusAhead in front of its shadow focus, in the camera's heading), moved in whole texels
  // so that the shadows' edges do not crawl as the camera moves. Needs no GL.
  static Mat4 LightViewProjection(const Camera& camera, Vec3 lightDirection);

  void Begin(const Mat4& lightViewProjection);
  void End();
  GlProgram& depth() { return *depth_; }
  GLuint texture() const { return texture_; }

 private:
  std::unique_ptr<GlProgram> depth_;
  GLuint framebuffer_ = 0, texture_ = 0;
  GLint previousFramebuffer_ = 0;
  GLint previousViewport_[4] = {0, 0, 0, 0};
};

}  // namespace engine
