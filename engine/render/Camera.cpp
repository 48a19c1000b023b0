/*
 * Builds the camera's matrices from its transform, the running shake and the screen size, and
 * converts points between world, viewport and screen with them. cameraToWorld is the root: the
 * view matrix is its inverse and the conversions in both directions rest on it, so picking agrees
 * with the shaken picture. The matrices are worked out anew on each call. Enabling and disabling
 * enter and leave the registry that main() searches.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/platform/CameraShake.h"
#include "engine/platform/Input.h"

namespace engine {

LR_ENUM(CameraClearFlags, {"SolidColor", CameraClearFlags::SolidColor},
        {"Depth", CameraClearFlags::Depth}, {"Nothing", CameraClearFlags::Nothing});

LR_COMPONENT(Camera) {
  type.Field("fieldOfView", &Camera::fieldOfView);
  type.Field("nearClipPlane", &Camera::nearClipPlane);
  type.Field("farClipPlane", &Camera::farClipPlane);
  type.Field("backgroundColor", &Camera::backgroundColor);
  type.Field("clearFlags", &Camera::clearFlags);
  type.Field("orthographic", &Camera::orthographic);
  type.Field("orthographicSize", &Camera::orthographicSize);
  type.Field("depth", &Camera::depth);
  type.Field("cullingMask", &Camera::cullingMask);
  type.Field("depthTextureMode", &Camera::depthTextureMode);
  type.Field("shadowFocus", &Camera::shadowFocus);
}

// A tagged camera wins wherever it stands in the registry, an untagged one only if no enabled
// camera has the tag; with none enabled the result is null.
Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : ComponentRegistry<Camera>::Members()) {
    if (!c->enabled()) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

// The screen the player touches is the screen the camera draws.
int Camera::pixelWidth() const {
  return Input::screenWidth();
}
int Camera::pixelHeight() const {
  return Input::screenHeight();
}
float Camera::aspect() const {
  return pixelHeight() > 0 ? float(pixelWidth()) / float(pixelHeight()) : 1.0f;
}

Mat4 Camera::cameraToWorld() const {
  Mat4 m =
      glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  // Only a running shake needs the (scene-wide) look for the main camera.
  auto* shake = Engine::Current().FindSystem<CameraShake>();
  // The offsets are multiplied in on the right, so they move and turn the camera along its own
  // axes, not the world's.
  if (shake && (shake->positionOffset() != Vec3(0.0f) || shake->rotationOffset() != Vec3(0.0f)) &&
      this == main())
    m = m * glm::translate(Mat4(1.0f), shake->positionOffset()) *
        glm::mat4_cast(Euler(shake->rotationOffset()));
  return m;
}

Mat4 Camera::worldToCameraMatrix() const {
  return glm::inverse(cameraToWorld());
}

Vec3 Camera::viewPosition() const {
  return Vec3(cameraToWorld()[3]);
}

Mat4 Camera::projectionMatrix() const {
  // Left-handed: +Z is in front of the camera; depth maps to [-1, 1].
  if (orthographic) {
    // Size 5 on a 16:9 screen gives h = 5 and w = 8.89, half the extents of the view.
    float h = orthographicSize, w = orthographicSize * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
  Vec4 clip = projectionMatrix() * view;
  // Behind the camera the division flips the point; the z that comes back says so.
  float w = std::abs(clip.w) > kEpsilon ? clip.w : kEpsilon;
  // The range -1 to 1 becomes 0 to 1, so a point straight ahead lands at (0.5, 0.5). z is the
  // distance in front of the camera, not the projected depth.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec3 v = WorldToViewportPoint(world);
  return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  Ray ray = ScreenPointToRay(screen);
  // The ray's direction has unit length; a point `z` in front lies where its forward part is z.
  Vec3 forward = Vec3(cameraToWorld() * Vec4(0, 0, 1, 0));
  // A ray 60 degrees off the forward axis has `along` 0.5, so a depth of 10 lies 20 units from the
  // eye.
  float along = glm::dot(ray.direction, forward);
  // Orthographic rays start on the near plane, so that distance comes off the depth.
  if (orthographic) return ray.origin + forward * (screen.z - nearClipPlane);
  Vec3 eye = viewPosition();
  return eye + ray.direction * (screen.z / (along > kEpsilon ? along : kEpsilon));
}

Ray Camera::ViewportPointToRay(const Vec3& viewport) const {
  Mat4 inverse = glm::inverse(projectionMatrix() * worldToCameraMatrix());
  Vec2 ndc(viewport.x * 2 - 1, viewport.y * 2 - 1);
  // The ends of the line lie at depths -1 and 1, matching the _NO projections, and dividing by w
  // undoes the perspective. The ray therefore starts on the near plane, not at the eye.
  Vec4 nearPoint = inverse * Vec4(ndc, -1.0f, 1.0f);
  Vec4 farPoint = inverse * Vec4(ndc, 1.0f, 1.0f);
  Vec3 a = Vec3(nearPoint) / nearPoint.w, b = Vec3(farPoint) / farPoint.w;
  return {a, Normalize(b - a)};
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
  return ViewportPointToRay(
      {screen.x / float(pixelWidth()), screen.y / float(pixelHeight()), screen.z});
}

void Camera::AddImagePass(Component& owner, ImagePass pass) {
  passes_.push_back({Ref<Component>(owner), std::move(pass)});
}

void Camera::RemoveImagePasses(const Component& owner) {
  std::erase_if(passes_, [&](const OwnedPass& p) { return p.owner.Get() == &owner; });
}

std::vector<Camera::ImagePass> Camera::imagePasses() const {
  std::vector<ImagePass> out;
  // A disabled owner's passes are skipped but stay stored, so they return in the same place once
  // it is enabled again.
  for (auto& p : passes_)
    if (p.owner && p.owner->isActiveAndEnabled()) out.push_back(p.pass);
  return out;
}

void Camera::OnEnable() {
  ComponentRegistry<Camera>::Enter(*this);
}

void Camera::OnDisable() {
  ComponentRegistry<Camera>::Leave(*this);
}

}  // namespace engine
