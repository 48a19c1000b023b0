/*
 * Takes the starting gap as the offset unless one is authored, then closes a fixed fraction of the
 * rest.
 */
#include "game/player/CameraFollow.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

LR_COMPONENT(CameraFollow) {
  type.Field("target", &CameraFollow::target);
  type.Field("isCustomOffset", &CameraFollow::isCustomOffset);
  type.Field("offset", &CameraFollow::offset);
  type.Field("smoothSpeed", &CameraFollow::smoothSpeed);
  type.Method("SmoothFollow", &CameraFollow::SmoothFollow);
}

void CameraFollow::Start() {
  if (!isCustomOffset && target) offset = transform().position() - target->position();
}

void CameraFollow::FixedUpdate() {
  SmoothFollow();
}

void CameraFollow::SmoothFollow() {
  // With the default 0.1, a gap of 10 becomes 9, then 8.1.
  if (!target) return;
  // Lerp clamps the factor to 0..1.
  transform().SetPosition(
      engine::Lerp(transform().position(), target->position() + offset, smoothSpeed));
}
