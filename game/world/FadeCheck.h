#pragma once
// Finds what stands between the main camera and the point it must see (the player's middle):
// every collider on layers 0, 3 and 5 on the straight line between them. A view with nothing
// on it keeps the last list, so what was faded stays faded.

#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

class FadeCheck : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> objectHits;  // in the order the ray found them
  engine::Ref<engine::Collider> col;                        // checks only while it is enabled

  static constexpr int kLayerMask = 41;  // layers 0, 3 and 5

  void Update() override;
};
