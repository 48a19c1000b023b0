/*
 * Both a pointer click and a scripted call end in Tap, which compares real times.
 */
#include "engine/ui/TapDetector.h"

#include "engine/core/Time.h"
#include "engine/data/Reflection.h"

namespace engine {

LR_COMPONENT(TapDetector) {
  type.Field("interval", &TapDetector::interval);
  type.Field("onTap", &TapDetector::onTap);
  type.Field("onDoubleTap", &TapDetector::onDoubleTap);
  type.Method("Tap", &TapDetector::Tap);
}

void TapDetector::Tap() {
  const double now = Time::unscaledTimeAsDouble();
  // Each tap restarts the window: taps at 0, 0.3 and 0.6 s give two double taps.
  const bool doubleTap = now - lastTap_ < interval;
  lastTap_ = now;
  onTap.Invoke();
  if (doubleTap) onDoubleTap.Invoke();
}

void TapDetector::OnPointerClick(PointerEventData&) {
  Tap();
}

}  // namespace engine
