#include "game/world/LightingManager.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/world/LightingPreset.h"

LR_COMPONENT(LightingManager) {
  type.Field("DirectionalLight", &LightingManager::DirectionalLight);
  type.Field("Preset", &LightingManager::Preset);
  type.Field("TimeOfDay", &LightingManager::TimeOfDay);
  type.Field("dayDuration", &LightingManager::dayDuration);
}

void LightingManager::Start() {
  // A scene authored without a light takes its first directional light (the first enabled).
  if (DirectionalLight) return;
  for (engine::Light* l : engine::ComponentRegistry<engine::Light>::Members())
    if (l->lightType == engine::LightType::Directional) {
      DirectionalLight = l;
      return;
    }
}

void LightingManager::Update() {
  if (!Preset) return;
  TimeOfDay = std::fmod(TimeOfDay + engine::Time::deltaTime() / dayDuration, 24.0f);
  UpdateLighting(TimeOfDay / 24);
}

void LightingManager::UpdateLighting(float dayFraction) {
  engine::RenderSettings& settings = engine::RenderSettings::Main();
  // A gradient without keys leaves its colour to others (the sky's clock sets the ambient).
  if (!Preset->AmbientColor.empty())
    settings.ambientLight = Preset->AmbientColor.Evaluate(dayFraction);
  if (!Preset->FogColor.empty()) settings.fogColor = Preset->FogColor.Evaluate(dayFraction);
  if (DirectionalLight && !Preset->DirectionalColor.empty())
    DirectionalLight->color = Preset->DirectionalColor.Evaluate(dayFraction);
}
