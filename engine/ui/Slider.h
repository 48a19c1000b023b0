#pragma once
// A horizontal slider: a press or a drag sets the value by where the pointer is along the
// slider's own rectangle. The fill stretches from the left edge to the value and the handle
// sits at it. onValueChanged hears each new value, from the pointer or from SetValue.
//
//   {"type": "Slider", "minValue": 0, "maxValue": 100, "step": 5, "fill": "Track/Fill",
//    "handle": "Track/Knob", "onValueChanged": [{"target": "Settings",
//                                                "method": "SetMasterVolume"}]}

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/EventList.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;

class Slider : public Component, public IPointerDownHandler, public IDragHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  float step = 0;  // 0: any value; else the values minValue + k * step
  bool interactable = true;
  Ref<RectTransform> fill;    // anchored from the left edge to the value
  Ref<RectTransform> handle;  // anchored at the value
  EventList<float> onValueChanged;

  // Clamped and stepped; onValueChanged hears it when it differs from the value before.
  void SetValue(float newValue);
  // For a screen showing a value it did not set (a stored setting).
  void SetValueWithoutNotify(float newValue);
  // Where the value lies between minValue (0) and maxValue (1).
  float normalizedValue() const;
  bool IsInteractable() const;

  void Awake() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

 private:
  float Fit(float v) const;
  void SetFromPointer(Vec2 screenPoint);
  void UpdateGraphics();
};

}  // namespace engine
