#pragma once
// Which of the renderer's programs draws a material: "Standard" (lit), "Unlit", "Transparent"
// (lit, blended), "Particle", "Fog" (a full-screen pass), "Blit". Authored as
//   {"type": "Shader", "program": "Transparent"}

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
