#pragma once
// Built navigation meshes kept on disk, so that an unchanged scene loads its mesh instead of
// building it: the meshes shipped with the game and those cached on the device. A file holds
// one mesh, its key (the hash of what it was built from) and a checksum; anything that does
// not match reads as a miss.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/nav/NavMeshData.h"

namespace engine {

class NavMeshCache {
 public:
  enum class Result { Loaded, Missing, Stale, Corrupt };

  // Fills `out` when the file holds a whole mesh built for `key`; `why` says what was wrong.
  static Result Load(const std::string& path, uint64_t key, NavMeshData& out, std::string& why);
  // Writes through a temporary file, so that a crash never leaves half a mesh behind.
  static bool Save(const std::string& path, uint64_t key, const NavMeshData& data,
                   std::string& why);
};

}  // namespace engine
