#pragma once
// Runs started routines and resumes them when what they wait for has come.

#include <exception>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

namespace engine {

struct RoutineTask {
  enum class Wait { None, Frame, GameTime, RealTime };

  uint64_t id = 0;
  Routine root;
  Routine::Handle current;  // innermost running frame
  // `current` is to run at once: a routine began awaiting another, or the awaited one ended.
  bool handOver = false;
  Wait wait = Wait::None;
  double until = 0;
  uint64_t frame = 0;  // frame in which the wait began
  bool owned = false;
  Ref<GameObject> ownerObject;
  Ref<Object> ownerComponent;
  const Object* ownerKey = nullptr;
  bool finished = false;
  std::exception_ptr error;  // why it ended early
};

class RoutineScheduler {
 public:
  // Starts a routine that runs until it ends, unless `endWith` is given: then it also ends when
  // that object is destroyed or deactivated.
  RoutineHandle Start(Routine routine, GameObject* endWith = nullptr);
  // Starts a routine owned by a component (see Component::StartRoutine).
  RoutineHandle StartOwned(Routine routine, Component& owner);
  void Stop(RoutineHandle handle);
  void StopAllOf(const Component& owner);
  // Ends the routines owned by the object's components and those started to end with it.
  void StopAllOf(const GameObject& owner);
  void StopAll();

  // The routine phase of a frame.
  void Tick();
  size_t runningCount() const;

 private:
  RoutineHandle Launch(std::unique_ptr<RoutineTask> task);
  bool OwnerGone(const RoutineTask& task) const;
  bool Ready(const RoutineTask& task) const;
  void Resume(RoutineTask& task);

  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  uint64_t nextId_ = 1;
  int depth_ = 0;  // > 0 while resuming: finished tasks are removed afterwards
};

// Starts a routine on the current engine's scheduler.
namespace Routines {
RoutineHandle Start(Routine routine, GameObject* endWith = nullptr);
void Stop(RoutineHandle handle);
}  // namespace Routines

}  // namespace engine
