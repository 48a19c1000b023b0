#pragma once
// A container that places its active children (those with a RectTransform). The layout pass
// asks it to arrange after it has placed the container itself, so the children see its
// final size. Arranged children are anchored at the container's top-left corner.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectOffset.h"

namespace engine {

class RectTransform;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  virtual void Arrange() = 0;
  // The size the children need, padding included (read by ContentSizeFitter).
  virtual Vec2 PreferredSize() = 0;

 protected:
  std::vector<RectTransform*> LayoutChildren() const;
  // The container's own size (zero without a RectTransform).
  Vec2 OwnSize() const;
  // Sizes a child and puts its top-left corner at `topLeft`, measured right and down from the
  // container's top-left corner; `ownSize` is the container's size.
  void Place(RectTransform& child, Vec2 topLeft, Vec2 size, Vec2 ownSize) const;
  // How far along the free space the alignment puts the children: 0, 0.5 or 1 per axis,
  // x from the left and y from the top.
  Vec2 AlignmentFraction() const;
};

}  // namespace engine
