#include "engine/core/Engine.h"

#include <cassert>
#include <cmath>

#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace {
Engine* current = nullptr;
}

Engine::Engine()
    : routines_(std::make_unique<RoutineScheduler>()),
      tweens_(std::make_unique<TweenRunner>()),
      scene_(std::make_unique<Scene>()),
      previous_(current) {
  current = this;
}

Engine::~Engine() {
  // Components may still reach the engine's services, and the scene, while it unloads.
  scene_->Unload();
  scene_.reset();
  tweens_.reset();
  routines_.reset();
  while (!systems_.empty()) systems_.pop_back();
  // Engines may end in any order: the newest one still running stays current.
  if (current == this) {
    current = previous_;
  } else {
    for (Engine* e = current; e; e = e->previous_)
      if (e->previous_ == this) {
        e->previous_ = previous_;
        break;
      }
  }
}

Engine& Engine::Current() {
  assert(current && "no engine is running");
  return *current;
}

bool Engine::HasCurrent() {
  return current != nullptr;
}

void Engine::RemoveSystem(std::type_index type) {
  std::erase_if(systems_, [&](const SystemEntry& e) { return e.type == type; });
}

void Engine::Frame(float realSeconds) {
  clock_.BeginFrame(realSeconds);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->BeginFrame();

  // Physics runs in fixed steps of game time: none while paused, several after a slow frame.
  fixedAccumulator_ += clock_.deltaTime;
  const double step = clock_.fixedDeltaTime;
  while (fixedAccumulator_ + 1e-7 >= step) {
    fixedAccumulator_ -= step;
    clock_.inFixedStep = true;
    scene_->RunFixedUpdate();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->FixedStep(float(step));
    clock_.inFixedStep = false;
  }

  scene_->RunStarts();
  scene_->RunUpdate();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->AfterUpdate();
  routines_->Tick();
  tweens_->Tick();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->Animate();
  scene_->RunLateUpdate();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->Render();
  scene_->FlushDestroyed();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->EndFrame();
}

void Engine::SendApplicationPause(bool paused) {
  for (auto& e : systems_) e.system->OnApplicationPause(paused);
  scene_->SendApplicationPause(paused);
}

void Engine::ResetScene() {
  routines_->StopAll();
  scene_->Unload();
  scene_ = std::make_unique<Scene>();
  routines_->StopAll();  // any that destruction calls started
}

}  // namespace engine
