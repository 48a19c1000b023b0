/*
 * Moves one level between 0 and 1 after the game's night flag and derives both the light and the
 * glass from it. Once the level reaches its target, updates stop early, so a changed `intensity`
 * shows only at the next fade.
 */
#include "game/world/Lamp.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameManager.h"

LR_COMPONENT(Lamp) {
  type.Field("light", &Lamp::light);
  type.Field("glass", &Lamp::glass);
  type.Field("onMaterial", &Lamp::onMaterial);
  type.Field("offMaterial", &Lamp::offMaterial);
  type.Field("intensity", &Lamp::intensity);
  type.Field("fadeSeconds", &Lamp::fadeSeconds);
}

namespace {
bool IsNight() {
  // Without a game manager it counts as day.
  return GameManager::instance && GameManager::instance->isNight;
}
}  // namespace

void Lamp::Start() {
  level_ = IsNight() ? 1.0f : 0.0f;
  Apply();
}

void Lamp::Update() {
  const float target = IsNight() ? 1.0f : 0.0f;
  if (level_ == target) return;
  // A 1.5 second fade at 0.015 seconds per frame moves 0.01 a frame; a duration of zero or less
  // switches at once.
  const float step = fadeSeconds > 0 ? engine::Time::deltaTime() / fadeSeconds : 1.0f;
  level_ = engine::MoveTowards(level_, target, step);
  Apply();
}

void Lamp::Apply() {
  if (light) {
    light->intensity = intensity * level_;
    // A dark lamp costs the renderer nothing.
    light->SetEnabled(level_ > 0);
  }
  if (glass) {
    engine::Material* look = level_ > 0.5f ? onMaterial : offMaterial;
    if (look && glass->GetSharedMaterial() != look) glass->SetSharedMaterial(look);
  }
}
