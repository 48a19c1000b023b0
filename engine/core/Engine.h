#pragma once
// Owns a running world: its scene, clock, random numbers, log, routines, tweens and systems,
// and runs one frame of it at a time. It is also the locator through which components reach
// services; tests construct their own engine or replace a service with SetSystem.

#include <algorithm>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class RoutineScheduler;
class TweenRunner;

// A piece of the engine with a share of the frame (physics, navigation, input, rendering...).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}             // input and user-interface pointer events
  virtual void FixedStep(float /*dt*/) {}  // after the physics-step calls
  virtual void AfterUpdate() {}            // after the per-frame calls
  virtual void Animate() {}                // after tweens
  virtual void Render() {}
  virtual void EndFrame() {}
  virtual void OnApplicationPause(bool) {}
};

class Engine {
 public:
  Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // The engine of the running world; the newest one while several exist.
  static Engine& Current();
  static bool HasCurrent();

  Scene& scene() { return *scene_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  RandomSource& random() { return random_; }
  LogBook& log() { return log_; }
  RoutineScheduler& routines() { return *routines_; }
  TweenRunner& tweens() { return *tweens_; }

  // The system of type S, created on first use. Systems run in the order of `S::kOrder`
  // (lower first), then of creation.
  template <class S>
  S& System() {
    if (S* s = FindSystem<S>()) return *s;
    return SetSystem<S>(std::make_unique<S>());
  }
  template <class S>
  S* FindSystem() const {
    for (auto& e : systems_)
      if (e.type == std::type_index(typeid(S))) return static_cast<S*>(e.system.get());
    return nullptr;
  }
  template <class S>
  S& SetSystem(std::unique_ptr<S> system) {
    S& ref = *system;
    RemoveSystem(std::type_index(typeid(S)));
    int order = 0;
    if constexpr (requires { S::kOrder; }) order = S::kOrder;
    systems_.push_back({std::type_index(typeid(S)), order, std::move(system)});
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a.order < b.order; });
    return ref;
  }

  // One frame that took `realSeconds` of real time.
  void Frame(float realSeconds);
  // The app went to the background (true) or came back (false).
  void SendApplicationPause(bool paused);
  // Replaces the scene with an empty one.
  void ResetScene();
  // The game asks to end (its quit button); whoever runs the frames stops after this one.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  std::string assetsDirectory;  // where authored data is read from
  std::string saveDirectory;    // where progress is stored; empty keeps it in memory

 private:
  struct SystemEntry {
    std::type_index type;
    int order;
    std::unique_ptr<EngineSystem> system;
  };
  void RemoveSystem(std::type_index type);

  Clock clock_;
  RandomSource random_;
  LogBook log_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<TweenRunner> tweens_;
  std::vector<SystemEntry> systems_;
  std::unique_ptr<Scene> scene_;
  double fixedAccumulator_ = 0;
  Engine* previous_ = nullptr;
  bool quitRequested_ = false;
};

}  // namespace engine
