/*
 * Registers the constraint's weight and source as reflected fields; it has no per-frame code here.
 */
#include "engine/anim/MultiAimConstraint.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace engine {

LR_COMPONENT(MultiAimConstraint) {
  type.Field("weight", &MultiAimConstraint::weight);
  type.Field("source", &MultiAimConstraint::source);
}

}  // namespace engine
