#pragma once
// Children in a row or a column, in hierarchy order, `spacing` apart inside the padding.
// Along the line, children the group controls and expands share the space equally; other
// children keep their size, and an expanded line spreads the free space between them.
// Across the line a controlled, expanded child fills the space; others keep their size.
// The alignment places whatever does not fill.

#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  void Arrange() override;
  Vec2 PreferredSize() override;

 protected:
  virtual bool vertical() const = 0;
};

}  // namespace engine
