/*
 * Exposes a light's settings to authored data and lists the light in ComponentRegistry<Light> from
 * OnEnable until OnDisable.
 */
#include "engine/render/Light.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace engine {

LR_ENUM(LightType, {"Directional", LightType::Directional}, {"Point", LightType::Point},
        {"Spot", LightType::Spot});

LR_COMPONENT(Light) {
  type.Field("lightType", &Light::lightType);
  type.Field("color", &Light::color);
  type.Field("intensity", &Light::intensity);
  type.Field("range", &Light::range);
}

Vec3 Light::direction() const {
  return transform().forward();
}

void Light::OnEnable() {
  ComponentRegistry<Light>::Enter(*this);
}

// Must mirror OnEnable: the registry was handed this very object, so a disabled light has to be
// taken out again.
void Light::OnDisable() {
  ComponentRegistry<Light>::Leave(*this);
}

}  // namespace engine
