#pragma once
// The heads-up display's two hands: for a left-handed player every element directly below
// this object is mirrored left to right, so the joystick moves to the right and the buttons
// to the left. Mirroring again restores the authored layout.

#include "engine/core/Component.h"

class HandedLayout : public engine::Component {
 public:
  void SetLeftHanded(bool value);
  bool leftHanded() const { return leftHanded_; }

 private:
  bool leftHanded_ = false;
};
