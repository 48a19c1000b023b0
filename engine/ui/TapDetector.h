#pragma once
// Taps on an element: every tap calls onTap, and a tap within `interval` of the one before it
// calls onDoubleTap as well. The window counts real time, so it holds while the game is
// paused behind a screen. A press that turns into a drag is no tap.

#include "engine/core/Component.h"
#include "engine/event/EventList.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class TapDetector : public Component, public IPointerClickHandler {
 public:
  float interval = 0.4f;
  EventList<> onTap;
  EventList<> onDoubleTap;

  // The tap's effect from code (a key standing in for a finger).
  void Tap();

  void OnPointerClick(PointerEventData& eventData) override;

 private:
  double lastTap_ = -1e9;
};

}  // namespace engine
