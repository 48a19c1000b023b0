/*
 * Filters the walls that enter the trigger and hands the rest to the climbing component in two
 * stages.
 */
#include "game/player/ClimbCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/player/FreeClimb.h"

LR_COMPONENT(ClimbCollider) {
  type.Field("climbing", &ClimbCollider::climbing);
}

void ClimbCollider::OnTriggerEnter(engine::Collider& other) {
  if (!climbing || climbing->isClimbing || !other.gameObject().CompareTag("Wall")) return;

  // A wall right under the trigger is what the character stands on.
  engine::RaycastHit below;
  // Only a hit on this very collider counts as floor.
  if (engine::Physics::Raycast(transform().position(), engine::vec3::down, below, 2, 1 << 0) &&
      below.collider == &other) {
    engine::Log::Info(other.gameObject().name + " is floor");
    return;
  }

  // The check comes first: it stores the wall that InitForClimb reads.
  if (climbing->CheckForClimb()) climbing->InitForClimb();
}
