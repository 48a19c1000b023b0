#pragma once
// Children in a column from the top.

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 protected:
  bool vertical() const override { return true; }
};

}  // namespace engine
