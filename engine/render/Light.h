#pragma once
// A light. Directional lights shine along their object's forward axis; the renderer uses up to
// four of them, brightest first.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
 public:
  LightType lightType = LightType::Directional;
  Color color{1.0f, 0.96f, 0.84f, 1.0f};
  float intensity = 1.0f;
  float range = 10.0f;  // point and spot lights

  Vec3 direction() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
