#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Waits of a whole number of frames must not miss their frame by float rounding.
constexpr double kTimeSlack = 1e-6;

RoutineTask& TaskOf(Routine::Handle h) {
  return *h.promise().task;
}
}  // namespace

// Hand-overs between a routine and the one it awaits go back to the scheduler, which resumes
// the next frame in a loop (see Resume): handing over directly needs tail calls, which the web
// build cannot make without leaking stack on each one.
void Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& promise = h.promise();
  if (!promise.task) return;
  if (promise.error) {
    // The whole routine ends: the routines awaiting this one do not go on as if it had worked.
    promise.task->finished = true;
    promise.task->error = promise.error;
    return;
  }
  if (promise.parent) {
    promise.task->current = promise.parent;
    promise.task->handOver = true;
    return;
  }
  promise.task->finished = true;
}

void Routine::await_suspend(Handle awaiting) noexcept {
  RoutineTask* task = awaiting.promise().task;
  handle_.promise().task = task;
  handle_.promise().parent = awaiting;
  task->current = handle_;
  task->wait = RoutineTask::Wait::None;
  task->handOver = true;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  RoutineTask& task = TaskOf(h);
  task.current = h;
  task.wait = RoutineTask::Wait::GameTime;
  task.until = Time::timeAsDouble() + seconds;
  task.frame = Time::frameCount();
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
  RoutineTask& task = TaskOf(h);
  task.current = h;
  task.wait = RoutineTask::Wait::RealTime;
  task.until = Time::unscaledTimeAsDouble() + seconds;
  task.frame = Time::frameCount();
}

void NextFrame::await_suspend(Routine::Handle h) const {
  RoutineTask& task = TaskOf(h);
  task.current = h;
  task.wait = RoutineTask::Wait::Frame;
  task.frame = Time::frameCount();
}

RoutineHandle RoutineScheduler::Start(Routine routine, GameObject* endWith) {
  auto task = std::make_unique<RoutineTask>();
  task->root = std::move(routine);
  if (endWith) {
    task->owned = true;
    task->ownerObject = endWith;
  }
  return Launch(std::move(task));
}

RoutineHandle RoutineScheduler::StartOwned(Routine routine, Component& owner) {
  auto task = std::make_unique<RoutineTask>();
  task->root = std::move(routine);
  task->owned = true;
  task->ownerObject = &owner.gameObject();
  task->ownerComponent = Ref<Object>(static_cast<Object*>(&owner));
  task->ownerKey = &owner;
  return Launch(std::move(task));
}

RoutineHandle RoutineScheduler::Launch(std::unique_ptr<RoutineTask> task) {
  if (!task->root.valid() || task->root.done()) return {};
  task->id = nextId_++;
  task->current = task->root.handle();
  task->current.promise().task = task.get();
  RoutineTask* raw = task.get();
  tasks_.push_back(std::move(task));
  ++depth_;
  Resume(*raw);  // runs to its first wait
  --depth_;
  return {raw->id};
}

void RoutineScheduler::Resume(RoutineTask& task) {
  do {
    task.handOver = false;
    task.current.resume();
  } while (task.handOver && !task.error);
  if (!task.error) return;
  std::string why = "unknown error";
  try {
    std::rethrow_exception(task.error);
  } catch (const std::exception& e) {
    why = e.what();
  } catch (...) {
  }
  task.error = nullptr;
  Log::Error("a routine ended with an error: " + why);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& t : tasks_)
    if (t->id == handle.id) t->finished = true;
}

void RoutineScheduler::StopAllOf(const Component& owner) {
  for (auto& t : tasks_)
    if (t->ownerKey == &owner) t->finished = true;
}

void RoutineScheduler::StopAllOf(const GameObject& owner) {
  for (auto& t : tasks_)
    if (t->owned && t->ownerObject == &owner) t->finished = true;
}

void RoutineScheduler::StopAll() {
  for (auto& t : tasks_) t->finished = true;
}

bool RoutineScheduler::OwnerGone(const RoutineTask& task) const {
  if (!task.owned) return false;
  GameObject* object = task.ownerObject.Get();
  if (!object || object->isDestroyed() || !object->activeInHierarchy()) return true;
  return task.ownerKey && !task.ownerComponent;
}

bool RoutineScheduler::Ready(const RoutineTask& task) const {
  if (Time::frameCount() <= task.frame) return false;
  switch (task.wait) {
    case RoutineTask::Wait::None:
    case RoutineTask::Wait::Frame:
      return true;
    case RoutineTask::Wait::GameTime:
      return Time::timeAsDouble() + kTimeSlack >= task.until;
    case RoutineTask::Wait::RealTime:
      return Time::unscaledTimeAsDouble() + kTimeSlack >= task.until;
  }
  return false;
}

void RoutineScheduler::Tick() {
  ++depth_;
  // Routines started during the tick run up to their first wait at once and are looked at
  // again from the next frame on.
  size_t count = tasks_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineTask* task = tasks_[i].get();
    if (task->finished) continue;
    if (OwnerGone(*task)) {
      task->finished = true;
      continue;
    }
    if (Ready(*task)) Resume(*task);
  }
  --depth_;
  if (depth_ == 0) {
    // Destroying a frame can run destructors that start or stop routines: take them out first.
    std::vector<std::unique_ptr<RoutineTask>> done;
    auto split = std::stable_partition(tasks_.begin(), tasks_.end(),
                                       [](const auto& t) { return !t->finished; });
    std::move(split, tasks_.end(), std::back_inserter(done));
    tasks_.erase(split, tasks_.end());
  }
}

size_t RoutineScheduler::runningCount() const {
  return std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished; });
}

namespace Routines {
RoutineHandle Start(Routine routine, GameObject* endWith) {
  return Engine::Current().routines().Start(std::move(routine), endWith);
}
void Stop(RoutineHandle handle) {
  Engine::Current().routines().Stop(handle);
}
}  // namespace Routines

}  // namespace engine
