#pragma once
// Short messages at the bottom of the screen. The newest replaces the one showing and stays for
// two seconds of real time, so a paused game still sees it go. A renderer draws current().

#include <deque>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

class Toasts : public EngineSystem {
 public:
  static constexpr float kShowSeconds = 2.0f;

  void Show(const std::string& message);

  // The message on screen, or nullptr when none is.
  const std::string* current() const { return remaining_ > 0 ? &current_ : nullptr; }
  float remainingTime() const { return remaining_; }
  // Every message shown, oldest first (the most recent few hundred).
  const std::deque<std::string>& shown() const { return shown_; }

  void BeginFrame() override;

  // The current engine's toasts.
  static Toasts& Main();

 private:
  std::string current_;
  float remaining_ = 0;
  std::deque<std::string> shown_;
};

}  // namespace engine
