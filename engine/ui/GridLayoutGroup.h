#pragma once
// Children in a grid of equal cells, filled along startAxis from startCorner. The number of
// columns (or rows) is as many as fit, or fixed by the constraint.

#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100.0f, 100.0f};
  Vec2 spacing{0.0f};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void Arrange() override;
  Vec2 PreferredSize() override;

 private:
  // Columns and rows for `count` children.
  glm::ivec2 GridSize(int count) const;
};

}  // namespace engine
