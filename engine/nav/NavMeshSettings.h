#pragma once
// The agent size and voxel resolution a navigation mesh is built for, authored in the scene's
// settings: {"navigation": {"agentRadius": 0.4, "agentHeight": 1.8, ...}}.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct NavMeshSettings {
  float agentRadius = 0.4f;
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.4f;  // the highest step, in metres
  float agentMaxSlope = 45;    // degrees
  float cellSize = 0.2f;
  float cellHeight = 0.1f;

  // Reads the "navigation" block of scene settings; missing keys keep their defaults. Throws
  // LoadError naming `file`, the key and what was expected.
  static NavMeshSettings FromSceneSettings(const nlohmann::json& settings, const std::string& file);
  uint64_t Hash(uint64_t seed) const;
};

}  // namespace engine
