#pragma once
// Dust under the feet and the sound of a step: the running animation's events call Left and
// Right as each foot lands.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
class ParticleBurst;
}  // namespace engine

class Footsteps : public engine::Component {
 public:
  engine::Ref<engine::ParticleBurst> left;
  engine::Ref<engine::ParticleBurst> right;
  engine::Ref<engine::AudioSource> sound;

  void Left();
  void Right();
};
