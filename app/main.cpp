// Ledgerunner: parse the options and play the run they ask for (see GameRun).

#include <cstdio>
#include <exception>

#include "app/AppOptions.h"
#include "app/GameRun.h"
#include "engine/data/Reflection.h"

// For the leak checker of sanitized builds: the session bus connection that SDL's video opens
// is libdbus's to keep until the process ends.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
  AppOptions options;
  if (int exitCode = ParseAppOptions(argc, argv, options); exitCode >= 0) return exitCode;
  try {
    GameRun run(options);
    return run.Play();
  } catch (const engine::LoadError& e) {
    std::fprintf(stderr, "ledgerunner: %s\n", e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ledgerunner: error: %s\n", e.what());
  }
  return 1;
}
