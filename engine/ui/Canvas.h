#pragma once
// The root of a user-interface tree. Its canvas units scale to the screen from a reference
// resolution, matching the width, the height or a blend of both (in powers of two, so a
// screen twice as wide and half as high keeps the scale at a match of 0.5).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 0.0f;  // 0 follows the width, 1 the height
  int sortingOrder = 0;             // higher draws on top and catches hits first
  bool overrideSorting = false;     // a nested canvas sorts by its own order

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // The canvas's own size in canvas units: the screen divided by the scale factor.
  Vec2 size() const;
  // No canvas above it.
  bool isRootCanvas() const;
  Canvas& rootCanvas() const;
  // The order its elements sort by: its own when it is a root or overrides, else its parent's.
  int effectiveSortingOrder() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
