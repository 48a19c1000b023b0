/*
 * Keeps a list of animators without duplicates and evaluates the enabled ones once per frame,
 * dropping entries whose animator is gone after the pass.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

void AnimatorSystem::Add(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
    animators_.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
  std::erase(animators_, &animator);
}

void AnimatorSystem::Animate() {
  const float dt = Time::deltaTime();
  // Animation events may enable or disable animators: walk a copy.
  std::vector<Ref<Animator>> running = animators_;
  // An animator disabled by an earlier one's event is skipped; one added during the pass waits for
  // the next frame.
  for (auto& a : running)
    if (a && a->isActiveAndEnabled()) a->Evaluate(dt);
  std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace engine
