#include "game/combat/DamageIndicator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

using engine::Vec3;

LR_COMPONENT(DamageIndicator) {
  type.Field("text", &DamageIndicator::text);
  type.Field("lifetime", &DamageIndicator::lifetime);
  type.Field("minDist", &DamageIndicator::minDist);
  type.Field("maxDist", &DamageIndicator::maxDist);
  type.Field("iniPos", &DamageIndicator::iniPos);
  type.Field("targetPos", &DamageIndicator::targetPos);
  type.Field("timer", &DamageIndicator::timer);
  type.Method("SetDamageText", &DamageIndicator::SetDamageText);
}

void DamageIndicator::Start() {
  // Looking away from the camera makes the text read the right way round from it.
  if (engine::Camera* camera = engine::Camera::main()) {
    const Vec3 position = transform().position();
    transform().LookAt(2.0f * position - camera->transform().position());
  }
  // The z angle of a uniformly random rotation is itself uniform over the full turn.
  const float angle = engine::Random::Range(0.0f, 360.0f);
  iniPos = transform().position();
  const float d = engine::Random::Range(minDist, maxDist);
  targetPos = iniPos + engine::AngleAxis(angle, engine::vec3::forward) * Vec3(d, d, 0);
  transform().SetLocalScale(Vec3(0.0f));
}

void DamageIndicator::Update() {
  timer += engine::Time::deltaTime();
  if (timer > lifetime) {
    engine::Destroy(gameObject());
  } else if (timer > lifetime / 2 && text) {
    const float f = engine::Clamp01((timer - lifetime / 2) / (lifetime - lifetime / 2));
    // From the previous frame's colour, so the fade speeds up as it goes.
    text->color = text->color + (engine::Color(0.0f) - text->color) * f;
  }
  const float s = engine::Clamp01(std::sin(timer / lifetime));
  transform().SetPosition(iniPos + (targetPos - iniPos) * s);
  transform().SetLocalScale(Vec3(s));
}

void DamageIndicator::SetDamageText(float damage) {
  if (text) text->text = FormatDamage(damage);
}

// The fewest digits that read back as the same number. (Not std::to_chars: the web build's
// libc++ has none for floats.)
std::string DamageIndicator::FormatDamage(float damage) {
  char buffer[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, double(damage));
    if (std::strtof(buffer, nullptr) == damage) break;
  }
  return buffer;
}
