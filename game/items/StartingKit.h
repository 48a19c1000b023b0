#pragma once
// What the survivor carries from the start besides the held equipment: on the first run (no
// saved inventory yet) each item is added to the inventory at the first frame, with its count
// (rounds for ammunition, -1 otherwise).

#include <vector>

#include "engine/core/Component.h"

class Item;

class StartingKit : public engine::Component {
 public:
  std::vector<Item*> items;
  std::vector<int> counts;  // a missing count is -1

  void Start() override;
};
