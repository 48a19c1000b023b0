#pragma once
// What the command line asks of a run, with the defaults filled in.

#include <cstdint>
#include <string>

struct AppOptions {
  std::string scene = "scenes/world.json";  // below the assets folder, or a file path
  bool headless = false;
  int64_t frames = 0;  // from --frames, or --seconds over the frame time
  float fixedDeltaTime = 1.0f / 60.0f;
  uint32_t seed = 0;
  std::string saveDirectory;
  std::string reportPath;  // empty: no report
  std::string assetsDirectory;
};

// Parses the command line. Returns -1 to go on, else the exit code (help shown, bad option).
int ParseAppOptions(int argc, char** argv, AppOptions& options);
