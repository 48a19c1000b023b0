/*
 * Reads a scene's navigation block into agent and voxel sizes, and folds those sizes into a hash.
 * Reading is strict: an unknown key, a value that is not a number or one out of range throws
 * LoadError, so a misspelt key never passes silently as a default. Hash continues from the
 * caller's seed, so it can be chained with hashes of other data.
 */
#include "engine/nav/NavMeshSettings.h"

#include "engine/data/Reflection.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

NavMeshSettings NavMeshSettings::FromSceneSettings(const nlohmann::json& settings,
                                                   const std::string& file) {
  NavMeshSettings s;
  // The const operator[] below must not meet a missing key, so contains is asked first.
  if (!settings.is_object() || !settings.contains("navigation")) return s;
  const nlohmann::json& nav = settings["navigation"];
  const std::string where = file + ": /settings/navigation";
  if (!nav.is_object()) throw LoadError(where + ": expected an object, found " + nav.dump());

  struct Key {
    const char* name;
    float* value;
    bool zeroAllowed;  // a climb of 0 means flat ground only
    float max;
  };
  // Each pointer aims into s, so a match writes straight into the result. Maxima are inclusive: a
  // slope of 90 passes, 90.5 throws.
  const Key keys[] = {
      {"agentRadius", &s.agentRadius, false, 100},
      {"agentHeight", &s.agentHeight, false, 100},
      {"agentMaxClimb", &s.agentMaxClimb, true, 100},
      {"agentMaxSlope", &s.agentMaxSlope, false, 90},
      {"cellSize", &s.cellSize, false, 10},
      {"cellHeight", &s.cellHeight, false, 10},
  };
  for (auto& [key, value] : nav.items()) {
    const Key* known = nullptr;
    for (const Key& k : keys)
      if (key == k.name) known = &k;
    if (!known)
      throw LoadError(where + ": unknown key '" + key +
                      "' (expected agentRadius, agentHeight, agentMaxClimb, agentMaxSlope, "
                      "cellSize or cellHeight)");
    // Compared before it becomes a float, which cannot hold every number.
    const double v = value.is_number() ? value.get<double>() : 0;
    // A non-number became 0 above, which agentMaxClimb would accept, so the type is tested again
    // below.
    bool aboveMin = known->zeroAllowed ? v >= 0 : v > 0;
    if (!value.is_number() || !aboveMin || v > known->max)
      throw LoadError(where + "/" + key + ": expected a number " +
                      (known->zeroAllowed ? "from 0" : "above 0") + " up to " +
                      std::to_string(int(known->max)) + ", found " + value.dump());
    *known->value = float(v);
  }
  return s;
}

uint64_t NavMeshSettings::Hash(uint64_t seed) const {
  const float values[] = {agentRadius,   agentHeight, agentMaxClimb,
                          agentMaxSlope, cellSize,    cellHeight};
  // Hashes raw float bytes in array order; reordering the array changes the result.
  return HashBytes(values, sizeof(values), seed);
}

}  // namespace engine
