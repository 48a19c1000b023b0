#pragma once
// Turns part of a character's body (the upper body, the head) toward an aim target: the rig
// turns its upper body about the spine toward `source` by `weight` (0 leaves the animation as
// it is, 1 aims fully).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class MultiAimConstraint : public Component {
 public:
  float weight = 1;
  Ref<Transform> source;  // none: no aim
};

}  // namespace engine
