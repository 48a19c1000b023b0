// Ledgerunner: parse the options and play the run they ask for (see GameRun).

#include <cstdio>
#include <exception>
#include <memory>

#include "app/AppOptions.h"
#include "app/GameRun.h"
#include "engine/data/Reflection.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "engine/platform/KeyValueStore.h"
#endif

// For the leak checker of sanitized builds: the session bus connection that SDL's video opens
// is libdbus's to keep until the process ends.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

namespace {

// Runs `play`, turning what it throws into a message and exit code 1.
template <typename Play>
int Guarded(Play play) {
  try {
    return play();
  } catch (const engine::LoadError& e) {
    std::fprintf(stderr, "ledgerunner: %s\n", e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ledgerunner: error: %s\n", e.what());
  }
  return 1;
}

#ifdef __EMSCRIPTEN__
// The browser calls the frames: main sets the run up and returns, and the run lives on.
std::unique_ptr<GameRun> browserRun;

void BrowserFrame() {
  bool more = false;
  Guarded([&more] {
    more = browserRun->Step();
    return 0;
  });
  if (more) return;
  Guarded([] { return browserRun->Finish(); });
  emscripten_cancel_main_loop();
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// For the page: the run's report so far (frames, the player's position) as JSON, and a stored
// integer (null when there is none).
extern "C" EMSCRIPTEN_KEEPALIVE const char* ledgerunner_status() {
  static std::string status;
  status = browserRun ? browserRun->Status() : "null";
  return status.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* ledgerunner_stored(const char* key) {
  static std::string value;
  value = browserRun && engine::Store().HasKey(key) ? std::to_string(engine::Store().GetInt(key))
                                                    : "null";
  return value.c_str();
}
#endif

int main(int argc, char** argv) {
  static AppOptions options;
  if (int exitCode = ParseAppOptions(argc, argv, options); exitCode >= 0) return exitCode;
#ifdef __EMSCRIPTEN__
  return Guarded([] {
    browserRun = std::make_unique<GameRun>(options);
    if (!browserRun->Start()) return 1;
    emscripten_set_main_loop(BrowserFrame, 0, false);
    return 0;
  });
#else
  return Guarded([] {
    GameRun run(options);
    return run.Play();
  });
#endif
}
