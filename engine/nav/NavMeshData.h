#pragma once
// A built navigation mesh as plain bytes: the tile grid and each tile's Detour data. This is
// what the cache stores and what the navigation mesh is made from.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct NavTileData {
  int x = 0;
  int y = 0;  // along Z
  std::vector<unsigned char> bytes;
};

struct NavMeshData {
  float origin[3] = {0, 0, 0};
  float tileWidth = 0;
  float tileHeight = 0;
  int maxTiles = 0;
  int maxPolys = 0;  // per tile
  std::vector<NavTileData> tiles;
};

// FNV-1a, 64 bits: cache keys and checksums.
inline constexpr uint64_t kHashSeed = 14695981039346656037ull;
inline uint64_t HashBytes(const void* data, size_t size, uint64_t hash = kHashSeed) {
  auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
  return hash;
}

}  // namespace engine
