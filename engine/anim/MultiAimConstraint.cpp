#include "engine/anim/MultiAimConstraint.h"

#include "engine/data/Reflection.h"

namespace engine {

LR_COMPONENT(MultiAimConstraint) {
  type.Field("weight", &MultiAimConstraint::weight);
}

}  // namespace engine
