// Ledgerunner: parse the options, build the engine, load the world, run the frames (in a
// window when there is a display, else headless), report.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>

#include <SDL2/SDL.h>

#include "app/AppOptions.h"
#include "app/ControlsOverlay.h"
#include "app/DesktopControls.h"
#include "app/Gamepad.h"
#include "app/InputRecording.h"
#include "app/RunReport.h"
#include "app/WorldLoader.h"
#include "engine/core/Engine.h"
#include "engine/data/Reflection.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Vibration.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Input.h"

// For the leak checker of sanitized builds: the session bus connection that SDL's video opens
// is libdbus's to keep until the process ends.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

namespace {

using Clock = std::chrono::steady_clock;

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

int Run(AppOptions& options) {
  try {
    // A replay repeats the recorded run: its seed, its screen, its frames and their times.
    std::optional<InputRecording> replay;
    if (!options.replayPath.empty()) {
      replay = InputRecording::Load(options.replayPath);
      if (options.seedGiven && options.seed != replay->seed)
        std::printf("ledgerunner: replaying with the recorded seed %u, not %u\n", replay->seed,
                    options.seed);
      options.seed = replay->seed;
      if (!options.lengthGiven) options.frames = int64_t(replay->frames.size());
      options.lengthGiven = true;
    }
    const bool windowed = !options.headless && DisplayAvailable();
    if (!options.headless && !windowed)
      std::printf("ledgerunner: no display found, running headless\n");
    if (!windowed && !options.screenshotPath.empty()) {
      std::fprintf(stderr, "ledgerunner: --screenshot needs a window, and this run has none\n");
      return 1;
    }

    // The engine goes first at the end, while the window's GL context still stands.
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<Gamepad> gamepad;
    engine::Engine engine;
    engine.assetsDirectory = options.assetsDirectory;
    engine.saveDirectory = options.saveDirectory;
    engine.random().Seed(options.seed);

    if (windowed) {
      engine::WindowOptions windowOptions;
      if (replay) {
        windowOptions.width = replay->screenWidth;
        windowOptions.height = replay->screenHeight;
      }
      windowOptions.fullscreen = options.fullscreen;
      windowOptions.vsync = options.vsync;
      window = engine::Window::Open(windowOptions);
      engine.SetSystem(std::make_unique<engine::Renderer>());
      gamepad = std::make_unique<Gamepad>();
      engine.System<engine::Vibration>().rumble = [&gamepad](int ms) { gamepad->Rumble(ms); };
    }
    engine::Input& input = engine.System<engine::Input>();
    if (window) input.SetScreenSize(window->width(), window->height());

    LoadWorld(engine, options.scene);

    DesktopControls controls(engine);
    std::optional<ControlsOverlay> overlay;
    if (window) {
      overlay.emplace(engine.scene());
      // While replaying, only the window's own events (close, background) count.
      window->onEvent = [&](const engine::WindowEvent& e) {
        if (!replay) controls.OnEvent(e);
      };
    }

    InputRecording recording;
    if (!options.recordPath.empty()) {
      recording.seed = options.seed;
      recording.screenWidth = engine::Input::screenWidth();
      recording.screenHeight = engine::Input::screenHeight();
      recording.BeginWriting(options.recordPath);
    }

    const bool realTime = window && !options.fixedDeltaTimeGiven;
    const Clock::time_point runStart = Clock::now();
    Clock::time_point last = runStart;
    int screenshots = 0;
    bool screenshotFailed = false;
    int64_t frame = 0;
    // A window without a given length plays until it is closed.
    auto more = [&] { return (window && !options.lengthGiven) || frame < options.frames; };
    for (; more(); ++frame) {
      if (window) {
        window->PollEvents();
        if (window->quitRequested()) break;
      }

      InputFrame step;
      const Clock::time_point now = Clock::now();
      if (replay && frame < int64_t(replay->frames.size())) {
        step = replay->frames[size_t(frame)];
      } else {
        step.deltaTime = realTime && frame > 0
                             ? float(std::chrono::duration<double>(now - last).count())
                             : options.fixedDeltaTime;
        if (!replay) {
          // The first frame states the screen, so that a replay lays out the same controls.
          if (frame == 0)
            step.events.push_back({InputEvent::Kind::ScreenSize, 0,
                                   engine::Vec2(float(engine::Input::screenWidth()),
                                                float(engine::Input::screenHeight()))});
          if (window) {
            controls.SetBackground(window->inBackground());
            std::vector<InputEvent> events = controls.TakeFrame(gamepad->Poll(), step.deltaTime);
            step.events.insert(step.events.end(), events.begin(), events.end());
          }
        }
      }
      last = now;
      recording.Write(step);
      InputRecording::Apply(engine, step, replay.has_value());
      engine.Frame(step.deltaTime);

      if (window) {
        // From the frame's keys, so that a replay shows and saves what the run did.
        if (step.KeyPressed(engine::KeyCode::F1) && overlay) overlay->Toggle();
        if (step.KeyPressed(engine::KeyCode::F12)) {
          // Numbered after the ones already in the folder, which stay as they are.
          std::string path = options.screenshotPath;
          while (path.empty() || (options.screenshotPath.empty() && std::filesystem::exists(path)))
            path = "ledgerunner-" + std::to_string(++screenshots) + ".png";
          if (engine::Screenshot::Save(path))
            std::printf("ledgerunner: screenshot %s\n", path.c_str());
        }
        const bool lastFrame = options.lengthGiven && frame + 1 == options.frames;
        if (lastFrame && !options.screenshotPath.empty())
          screenshotFailed = !engine::Screenshot::Save(options.screenshotPath);
        window->SwapBuffers();
        // Minimised, the game keeps its clock going without spinning the processor.
        if (window->inBackground()) SDL_Delay(15);
      }
    }

    RunStats stats;
    stats.realSeconds = SecondsSince(runStart);
    if (auto* renderer = engine.FindSystem<engine::Renderer>()) {
      stats.rendered = true;
      stats.drawCalls = renderer->stats().drawCalls;
      stats.uiDrawCalls = renderer->stats().uiDrawCalls;
    }

    engine.scene().SendApplicationQuit();
    // What was stored since the last save reaches the disk at quit.
    if (auto* store = engine.FindSystem<engine::KeyValueStore>()) store->Save();
    const bool recorded = recording.EndWriting();

    nlohmann::json report = BuildRunReport(engine, frame, stats);
    std::printf("%s\n", SummarizeRun(report).c_str());
    if (!options.reportPath.empty() && !WriteRunReport(options.reportPath, report)) return 1;
    if (screenshotFailed || !recorded) return 1;
  } catch (const engine::LoadError& e) {
    std::fprintf(stderr, "ledgerunner: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ledgerunner: error: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  AppOptions options;
  if (int exitCode = ParseAppOptions(argc, argv, options); exitCode >= 0) return exitCode;
  return Run(options);
}
