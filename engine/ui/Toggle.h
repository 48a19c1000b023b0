#pragma once
// An on/off switch: a click flips it. Its knob slides to the right end while it is on and to
// the left end while off (keeping its authored inset), and its background takes onColor or
// offColor. onValueChanged hears each change, from a click or from SetIsOn.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/event/EventList.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Image;
class RectTransform;

class Toggle : public Component, public IPointerClickHandler {
 public:
  bool isOn = false;
  bool interactable = true;
  Ref<RectTransform> knob;
  Ref<Image> background;
  Color onColor{0.3f, 0.8f, 0.45f, 1.0f};
  Color offColor{0.35f, 0.37f, 0.4f, 1.0f};
  EventList<bool> onValueChanged;

  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  // Flips it, subject to IsInteractable (a key standing in for a tap).
  void Flip();
  bool IsInteractable() const;

  void Awake() override;
  void OnPointerClick(PointerEventData& eventData) override;

 private:
  void UpdateGraphics();
};

}  // namespace engine
