/*
 * Casts a ray from the main camera to this object each frame and lists the objects it hits.
 * ObjectFade looks for its own object in that list to decide when to fade.
 */
#include "game/world/FadeCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

LR_COMPONENT(FadeCheck) {
  type.Field("objectHits", &FadeCheck::objectHits);
  type.Field("col", &FadeCheck::col);
}

void FadeCheck::Update() {
  if (!col || !col->enabled()) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const engine::Vec3 from = camera->transform().position();
  const engine::Vec3 to = transform().position();
  const float distance = glm::distance(from, to);
  // The direction below is divided by this distance, so zero must stop here.
  if (distance <= 0) return;
  std::vector<engine::RaycastHit> hits =
      engine::Physics::RaycastAll(from, (to - from) / distance, distance, kLayerMask);
  if (hits.empty()) return;
  objectHits.clear();
  for (const engine::RaycastHit& hit : hits) objectHits.emplace_back(&hit.collider->gameObject());
}
