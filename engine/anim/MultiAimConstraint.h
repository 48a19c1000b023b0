#pragma once
// Turns part of a character's body (the upper body, the head) toward an aim target. The rig
// reads only how strongly it applies: 0 leaves the animation as it is, 1 aims fully.

#include "engine/core/Component.h"

namespace engine {

class MultiAimConstraint : public Component {
 public:
  float weight = 1;
};

}  // namespace engine
