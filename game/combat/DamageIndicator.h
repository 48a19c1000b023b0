#pragma once
// A damage number: pops out of a hit zombie, drifts away in a random direction of the x-y
// plane, grows, fades in the second half of its life and destroys itself.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Text;
}

class DamageIndicator : public engine::Component {
 public:
  engine::Ref<engine::Text> text;
  float lifetime = 0.6f;
  float minDist = 2;
  float maxDist = 3;
  engine::Vec3 iniPos{0.0f};
  engine::Vec3 targetPos{0.0f};
  float timer = 0;

  void Start() override;
  void Update() override;

  void SetDamageText(float damage);
  // The float's shortest decimal form: 3 reads "3", 2.5 reads "2.5".
  static std::string FormatDamage(float damage);
};
