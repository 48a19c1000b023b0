#pragma once
// Replaces the trees painted on the terrain among its children by real trees at start: a
// clone of a tree template, picked at random, at each painted place, as a child of this object,
// with a random uniform scale in [minSize, maxSize] and a random turn about the up axis. The
// terrain then hides its painted trees. A `seed` other than 0 grows the same forest every
// game, so that the navigation mesh built around the trunks stays cached; 0 draws from the
// game's random numbers.

#include <vector>

#include "engine/core/Component.h"

class TreeGenerator : public engine::Component {
 public:
  bool createOnStart = true;
  std::vector<engine::Ref<engine::GameObject>> trees;  // templates
  float minSize = 0.8f;
  float maxSize = 1.2f;
  int seed = 0;

  void Start() override;
};
