/*
 * Registers the preset's three gradients under the names its asset uses.
 */
#include "game/world/LightingPreset.h"

LR_ASSET(LightingPreset) {
  type.Field("AmbientColor", &LightingPreset::AmbientColor);
  type.Field("DirectionalColor", &LightingPreset::DirectionalColor);
  type.Field("FogColor", &LightingPreset::FogColor);
}
