#pragma once
// Fades, disables or lets hits through a whole user-interface subtree at once.

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;          // multiplies the alpha of everything below
  bool interactable = true;    // buttons and controls below react
  bool blocksRaycasts = true;  // false lets pointer hits through to what lies beneath
  bool ignoreParentGroups = false;
};

}  // namespace engine
