/*
 * Registers the asset's one authored field and makes built-in shaders on demand, one per program
 * name.
 */
#include "engine/render/Shader.h"

#include <map>
#include <memory>

namespace engine {

LR_ASSET(Shader) {
  type.Field("program", &Shader::program);
}

// The static map owns the result, so callers must not delete it.
Shader* Shader::Find(const std::string& program) {
  static std::map<std::string, std::unique_ptr<Shader>> builtIn;
  auto& slot = builtIn[program];
  if (!slot) {
    slot = std::make_unique<Shader>();
    slot->program = program;
    slot->assetPath = "shader:" + program;
  }
  return slot.get();
}

}  // namespace engine
