#include "engine/platform/Toasts.h"

#include "engine/core/Time.h"

namespace engine {

Toasts& Toasts::Main() {
  return Engine::Current().System<Toasts>();
}

void Toasts::Show(const std::string& message) {
  current_ = message;
  remaining_ = kShowSeconds;
  // A full inventory repeats its toast every physics step while the player stands on a pickup.
  constexpr size_t kKept = 256;
  if (shown_.size() == kKept) shown_.pop_front();
  shown_.push_back(message);
}

// Counted from the frame after Show, so a toast stays for its whole two seconds.
void Toasts::BeginFrame() {
  remaining_ -= Time::unscaledDeltaTime();
  if (remaining_ < 1e-4f) remaining_ = 0;  // frame times summed in floats fall a hair short
}

}  // namespace engine
