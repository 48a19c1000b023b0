#pragma once
// Children in a row from the left.

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 protected:
  bool vertical() const override { return false; }
};

}  // namespace engine
