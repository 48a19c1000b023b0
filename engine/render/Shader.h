#pragma once
// Which of the renderer's programs draws a material: "Standard" (lit; also "Transparent",
// whose blending comes from the material), "Unlit", "Sky" (the sky around the eye: see
// ShaderSources.h); and for a camera's image passes "Fog"
// (reads the depth: "_FogColor", "_FogDensity" per metre, "_FogOffset" metres clear of fog)
// or anything else, a copy tinted by the material's colour. Authored as
//   {"type": "Shader", "program": "Unlit"}

#include <string>

#include "engine/data/AssetDatabase.h"

namespace engine {

class Shader : public Asset {
 public:
  std::string program = "Standard";

  // The built-in shader running `program`, shared for the life of the process.
  static Shader* Find(const std::string& program);
};

}  // namespace engine
