#pragma once
// Dust under the feet: the running animation's events call Left and Right as each foot lands.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleBurst;
}

class Footsteps : public engine::Component {
 public:
  engine::Ref<engine::ParticleBurst> left;
  engine::Ref<engine::ParticleBurst> right;

  void Left();
  void Right();
};
