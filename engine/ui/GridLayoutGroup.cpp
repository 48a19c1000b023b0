/*
 * Places children in equal cells. GridSize turns the child count and the constraint into columns
 * and rows; Arrange derives each position from them, and PreferredSize turns the same grid back
 * into a size with padding. Under a Flexible constraint the grid follows the element's current
 * size, and so does the preferred size.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine {

LR_ENUM(GridLayoutGroup::Corner, {"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
        {"UpperRight", GridLayoutGroup::Corner::UpperRight},
        {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
        {"LowerRight", GridLayoutGroup::Corner::LowerRight});
LR_ENUM(GridLayoutGroup::Axis, {"Horizontal", GridLayoutGroup::Axis::Horizontal},
        {"Vertical", GridLayoutGroup::Axis::Vertical});
LR_ENUM(GridLayoutGroup::Constraint, {"Flexible", GridLayoutGroup::Constraint::Flexible},
        {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
        {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount});

LR_COMPONENT(GridLayoutGroup) {
  type.Base<LayoutGroup>();
  type.Field("cellSize", &GridLayoutGroup::cellSize);
  type.Field("spacing", &GridLayoutGroup::spacing);
  type.Field("startCorner", &GridLayoutGroup::startCorner);
  type.Field("startAxis", &GridLayoutGroup::startAxis);
  type.Field("constraint", &GridLayoutGroup::constraint);
  type.Field("constraintCount", &GridLayoutGroup::constraintCount);
}

glm::ivec2 GridLayoutGroup::GridSize(int count) const {
  // Counting at least one child avoids a grid of zero columns or rows, so an empty group still
  // prefers the room of a cell.
  const int n = std::max(count, 1);
  auto fitting = [&](int axis) {
    float inner = OwnSize()[axis] - (axis == 0 ? padding.horizontal() : padding.vertical());
    // Each cell takes its own size plus one gap, and the last needs no gap, so one spacing is
    // added to the room. With 320 inside, cells of 100 and spacing 10, 330 / 110 gives 3.
    float step = cellSize[axis] + spacing[axis];
    if (!(step > 0)) return n;  // cells of no size all fit
    // A cell fits when its right (or lower) edge is inside; a little slack absorbs rounding.
    float fit = std::floor((inner + spacing[axis] + 0.001f) / step);
    // The negated test also catches NaN, and values too large for an int never reach the
    // conversion.
    if (!(fit < float(n))) return n;
    return std::max(int(fit), 1);
  };
  const int fixed = std::max(constraintCount, 1);
  // Rounds up: 7 children in lines of 3 need 3 lines.
  auto other = [&](int k) { return (n + k - 1) / k; };
  switch (constraint) {
    case Constraint::FixedColumnCount:
      return {fixed, other(fixed)};
    case Constraint::FixedRowCount:
      return {other(fixed), fixed};
    default:
      if (startAxis == Axis::Horizontal) {
        int columns = std::min(fitting(0), n);
        return {columns, other(columns)};
      } else {
        int rows = std::min(fitting(1), n);
        return {other(rows), rows};
      }
  }
}

void GridLayoutGroup::Arrange() {
  std::vector<RectTransform*> children = LayoutChildren();
  if (children.empty()) return;
  glm::ivec2 grid = GridSize(int(children.size()));
  const Vec2 own = OwnSize();
  Vec2 inner = own - Vec2(padding.horizontal(), padding.vertical());
  Vec2 used = Vec2(grid) * cellSize + Vec2(grid - 1) * spacing;
  Vec2 offset = Vec2(padding.left, padding.top) + (inner - used) * AlignmentFraction();
  bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

  for (int i = 0; i < int(children.size()); ++i) {
    // With 3 columns, child 4 goes to column 1, row 1. Filled vertically with 2 rows, it goes to
    // column 2, row 0.
    int column = startAxis == Axis::Horizontal ? i % grid.x : i / grid.y;
    int row = startAxis == Axis::Horizontal ? i / grid.x : i % grid.y;
    // Mirrored across the whole grid, so a short last line starts at the chosen corner: from the
    // right with 3 columns, child 3 lands in column 2.
    if (fromRight) column = grid.x - 1 - column;
    if (fromBottom) row = grid.y - 1 - row;
    Place(*children[i], offset + Vec2(column, row) * (cellSize + spacing), cellSize, own);
  }
}

Vec2 GridLayoutGroup::PreferredSize() {
  glm::ivec2 grid = GridSize(int(LayoutChildren().size()));
  return Vec2(grid) * cellSize + Vec2(grid - 1) * spacing +
         Vec2(padding.horizontal(), padding.vertical());
}

}  // namespace engine
