#pragma once
// Builds navigation mesh tiles from geometry with Recast: voxelise, filter what an agent cannot
// stand on, carve the agent's radius off the walls, cut into polygons.

#include <string>

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSettings.h"

namespace engine {

class NavMeshBuilder {
 public:
  // Tiles of this many cells a side keep each tile's vertex count within Detour's limits.
  static constexpr int kTileCells = 128;

  // False with `error` set when Recast cannot build it (for example a world too large).
  static bool Build(const NavGeometry& geometry, const NavMeshSettings& settings, NavMeshData& out,
                    std::string& error);
  // Changes whenever the build would produce different tiles from the same input.
  static uint64_t Key(const NavGeometry& geometry, const NavMeshSettings& settings);
};

}  // namespace engine
