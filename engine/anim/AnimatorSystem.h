#pragma once
// Advances every enabled Animator in the frame's Animate phase, by the frame's game time.

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

class Animator;

class AnimatorSystem : public EngineSystem {
 public:
  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Animate() override;

 private:
  std::vector<Ref<Animator>> animators_;  // in the order they were enabled
  bool animating_ = false;                // removals then only clear their place
};

}  // namespace engine
