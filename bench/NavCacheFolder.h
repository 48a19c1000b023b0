#pragma once
// A navigation cache that outlives the benchmark run, so that loading a world reads its mesh
// instead of building it, as a warm start of the game does.

#include <filesystem>
#include <string>

namespace bench {

inline std::string NavCacheFolder(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / "lr_bench_navcache" / name;
  std::filesystem::create_directories(dir);
  return dir.string();
}

}  // namespace bench
