#pragma once
// Sizes its element to what its layout group's children need (a scroll view's content that
// grows with its rows).

#include "engine/core/Component.h"

namespace engine {

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter : public Component {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  // Called by the layout pass before the children are arranged.
  void Fit();
};

}  // namespace engine
