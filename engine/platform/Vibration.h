#pragma once
// The device's vibration. Headless it only counts; a window layer may route it to a gamepad
// rumble through `rumble`. Switched off (the player's setting) it neither counts nor rumbles.

#include <cstdint>
#include <functional>

#include "engine/core/Engine.h"

namespace engine {

class Vibration : public EngineSystem {
 public:
  static constexpr int kTapMilliseconds = 18;  // the game's usual short buzz

  // The facility's one-time set-up at start-up.
  void Setup();
  void Vibrate(int milliseconds = kTapMilliseconds);

  bool enabled = true;

  bool isSetUp() const { return setUp_; }
  uint64_t vibrations() const { return vibrations_; }
  int lastMilliseconds() const { return lastMilliseconds_; }

  std::function<void(int milliseconds)> rumble;

  // The current engine's vibration.
  static Vibration& Main();

 private:
  bool setUp_ = false;
  uint64_t vibrations_ = 0;
  int lastMilliseconds_ = 0;
};

}  // namespace engine
