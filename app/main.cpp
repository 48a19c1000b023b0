// Ledgerunner: parse the options, build the engine, load the world, run the frames, report.

#include <cstdio>
#include <exception>

#include "app/AppOptions.h"
#include "app/RunReport.h"
#include "app/WorldLoader.h"
#include "engine/core/Engine.h"
#include "engine/data/Reflection.h"
#include "engine/platform/KeyValueStore.h"

int main(int argc, char** argv) {
  AppOptions options;
  if (int exitCode = ParseAppOptions(argc, argv, options); exitCode >= 0) return exitCode;
  if (!options.headless) std::printf("ledgerunner: no window yet, running headless\n");

  try {
    engine::Engine engine;
    engine.assetsDirectory = options.assetsDirectory;
    engine.saveDirectory = options.saveDirectory;
    engine.random().Seed(options.seed);

    LoadWorld(engine, options.scene);
    for (int64_t frame = 0; frame < options.frames; ++frame) engine.Frame(options.fixedDeltaTime);

    engine.scene().SendApplicationQuit();
    // What was stored since the last save reaches the disk at quit.
    if (auto* store = engine.FindSystem<engine::KeyValueStore>()) store->Save();

    nlohmann::json report = BuildRunReport(engine, options.frames);
    std::printf("%s\n", SummarizeRun(report).c_str());
    if (!options.reportPath.empty() && !WriteRunReport(options.reportPath, report)) return 1;
  } catch (const engine::LoadError& e) {
    std::fprintf(stderr, "ledgerunner: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ledgerunner: error: %s\n", e.what());
    return 1;
  }
  return 0;
}
