#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

const std::string& Component::name() const {
  return gameObject_->name;
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (!gameObject_->activeInHierarchy() || !awoken_ || gameObject_->building_) return;
  if (value && !onEnableCalled_) {
    gameObject_->scene().CallEnable(*this);
    gameObject_->scene().QueueStart(*this);
  } else if (!value && onEnableCalled_) {
    gameObject_->scene().CallDisable(*this);
  }
}

void Component::UpdateIdleChanged(bool idle) {
  updateIdle_ = idle;
  if (gameObject_) gameObject_->scene().UpdateIdleChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // As in the engines this mirrors, an inactive object cannot run routines.
  if (!gameObject_->activeInHierarchy()) return {};
  return Engine::Current().routines().StartOwned(std::move(routine), *this);
}

void Component::StopRoutine(RoutineHandle handle) {
  Engine::Current().routines().Stop(handle);
}
void Component::StopAllRoutines() {
  Engine::Current().routines().StopAllOf(*this);
}

}  // namespace engine
