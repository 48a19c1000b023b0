#pragma once
// The colours of a day for LightingManager: ambient light, directional light and fog, each a
// gradient over the day's fraction [0, 1]; one left without keys is not set. A data asset:
//   {"type": "LightingPreset", "AmbientColor": [...keys], "DirectionalColor": [...],
//    "FogColor": [...]}

#include "engine/data/Reflection.h"
#include "engine/render/Gradient.h"

class LightingPreset : public engine::Asset {
 public:
  engine::Gradient AmbientColor;
  engine::Gradient DirectionalColor;
  engine::Gradient FogColor;
};
