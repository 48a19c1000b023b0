/*
 * Once a frame, in the late update, copies the main camera's facing onto the object.
 */
#include "game/player/Billboard.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/render/Camera.h"

using engine::Vec3;

LR_COMPONENT(Billboard) {
  type.Field("mainCamera", &Billboard::mainCamera);
}

void Billboard::Start() {
  if (engine::Camera* camera = engine::Camera::main()) mainCamera = camera->transform();
}

void Billboard::LateUpdate() {
  if (!mainCamera) return;
  engine::Quat view = mainCamera->rotation();
  // Looking along the camera's forward, not at its position, keeps the object parallel to the
  // view.
  transform().LookAt(transform().position() + view * engine::vec3::forward,
                     view * engine::vec3::up);
}
