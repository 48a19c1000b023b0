#pragma once
// A view into the world: perspective (vertical field of view in degrees) or orthographic,
// clip planes, the colour the image is cleared to, and passes run over the finished image.
// Screen points are in pixels with the origin at the bottom left; their z is the distance in
// front of the camera.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"

namespace engine {

class Material;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height
  int depth = 0;                  // cameras draw in order of depth, lowest first
  int cullingMask = -1;           // layers drawn
  int depthTextureMode = 0;       // kDepthTexture: the image passes read the depth
  Ref<Transform> shadowFocus;     // what the shadows gather round (the player); none: ahead

  static constexpr int kDepthTexture = 1;

  // The first enabled camera tagged "MainCamera", else the first enabled camera.
  static Camera* main();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  // World to camera space; the main camera's includes this frame's camera shake.
  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;
  // Where the camera really looks from this frame (with the shake).
  Vec3 viewPosition() const;

  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Ray ScreenPointToRay(const Vec3& screen) const;
  Ray ViewportPointToRay(const Vec3& viewport) const;

  // An after-render pass: once the image is drawn, it is copied to the output through the
  // material the pass returns (nullptr skips it). Passes end with their owner.
  using ImagePass = std::function<Material*()>;
  void AddImagePass(Component& owner, ImagePass pass);
  void RemoveImagePasses(const Component& owner);
  // The passes whose owners still live, in the order they were added.
  std::vector<ImagePass> imagePasses() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Mat4 cameraToWorld() const;
  struct OwnedPass {
    Ref<Component> owner;
    ImagePass pass;
  };
  std::vector<OwnedPass> passes_;
};

}  // namespace engine
