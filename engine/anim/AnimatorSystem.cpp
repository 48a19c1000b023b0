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
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  if (animating_)
    it->Reset();
  else
    animators_.erase(it);
}

void AnimatorSystem::Animate() {
  const float dt = Time::deltaTime();
  // Animation events may enable or disable animators: the ones enabled meanwhile step from
  // the next frame on, the ones disabled leave an empty place until the end.
  animating_ = true;
  const size_t count = animators_.size();
  for (size_t i = 0; i < count; ++i)
    if (Animator* a = animators_[i].Get(); a && a->isActiveAndEnabled()) a->Animate(dt);
  animating_ = false;
  std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace engine
