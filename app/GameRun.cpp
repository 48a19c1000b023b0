#include "app/GameRun.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "app/RunReport.h"
#include "app/SoakCheck.h"
#include "app/WorldLoader.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Toasts.h"
#include "engine/platform/Vibration.h"
#include "engine/render/Renderer.h"

namespace {

bool DisplayAvailable() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

}  // namespace

GameRun::GameRun(AppOptions& options) : options_(options) {}

int GameRun::Play() {
  if (!Start()) return 1;
  while (Step()) {
  }
  return Finish();
}

bool GameRun::Step() {
  if (!MoreFrames() || !PollWindow()) return false;
  const engine::InputFrame input = NextInput();
  recording_.Write(input);
  engine::InputRecording::Apply(engine_, input, replay_.has_value());
  const Clock::time_point began = Clock::now();
  engine_.Frame(input.deltaTime);
  const Clock::duration frameTime = Clock::now() - began;
  Present(input);
  ++frame_;
  Account(frameTime);
  return checkFailure_.empty();
}

void GameRun::Account(Clock::duration frameTime) {
  frameCost_.Add(std::chrono::duration<double, std::milli>(frameTime).count());
  // After the first frame's start-up the save has been loaded.
  if (frame_ == 1) progressAtStart_ = ProgressReport();
  timeline_.AfterFrame(engine_, record_.Get(), frameCost_);
  if (!options_.check) return;
  checkFailure_ = SoakCheck::FindNonFinite(engine_.scene());
  if (!checkFailure_.empty())
    std::fprintf(stderr, "ledgerunner: frame %lld: %s\n", static_cast<long long>(frame_),
                 checkFailure_.c_str());
}

std::string GameRun::Status() {
  return Report(Stats()).dump();
}

nlohmann::json GameRun::Report(const RunStats& stats) {
  nlohmann::json report = BuildRunReport(engine_, frame_, stats, &timeline_);
  report["progressAtStart"] = progressAtStart_;
  return report;
}

bool GameRun::Start() {
  LoadReplay();
  const bool windowed = !options_.headless && DisplayAvailable();
  if (!options_.headless && !windowed)
    std::printf("ledgerunner: no display found, running headless\n");
  if (!windowed && !options_.screenshotPath.empty()) {
    std::fprintf(stderr, "ledgerunner: --screenshot needs a window, and this run has none\n");
    return false;
  }

  engine_.log().echoFrom = options_.verbose ? engine::LogLevel::Info
                           : options_.quiet ? engine::LogLevel::Error
                                            : engine::LogLevel::Warning;
  engine_.assetsDirectory = options_.assetsDirectory;
  engine_.saveDirectory = options_.saveDirectory;
  engine_.random().Seed(options_.seed);
  if (windowed) OpenWindow();
  engine::Input& input = engine_.System<engine::Input>();
  if (window_) input.SetScreenSize(window_->width(), window_->height());

  LoadWorld(engine_, options_.scene);
  record_ = engine_.scene().CreateObject("Play Record").AddComponent<PlayRecord>();
  if (options_.bot) bot_.emplace(options_.seed);
  // Found now rather than at quit; the store has said why in the log.
  if (!engine_.System<engine::KeyValueStore>().writable())
    engine::Toasts::Main().Show("Progress cannot be saved");
  if (window_) {
    overlay_.emplace(engine_.scene());
    // While replaying or with the bot playing, only the window's own events (close,
    // background) count.
    window_->onEvent = [this](const engine::InputEvent& e) {
      if (!replay_ && !bot_) controls_.OnEvent(e);
    };
  }
  BeginRecording();

  realTime_ = window_ && !options_.fixedDeltaTimeGiven;
  // Real frames vary in length: such a run counts the time that passed, not frames.
  countsTime_ = realTime_ && !replay_ && options_.lengthGiven && options_.seconds > 0;
  start_ = last_ = Clock::now();
  return true;
}

// A replay repeats the recorded run: its seed, its screen, its frames and their times.
void GameRun::LoadReplay() {
  if (options_.replayPath.empty()) return;
  replay_ = engine::InputRecording::Load(options_.replayPath);
  if (options_.seedGiven && options_.seed != replay_->seed)
    std::printf("ledgerunner: replaying with the recorded seed %u, not %u\n", replay_->seed,
                options_.seed);
  options_.seed = replay_->seed;
  if (!options_.lengthGiven) options_.frames = int64_t(replay_->frames.size());
  options_.lengthGiven = true;
}

void GameRun::OpenWindow() {
  engine::WindowOptions windowOptions;
  if (replay_) {
    windowOptions.width = replay_->screenWidth;
    windowOptions.height = replay_->screenHeight;
  }
  windowOptions.fullscreen = options_.fullscreen;
  windowOptions.vsync = options_.vsync;
  window_ = engine::Window::Open(windowOptions);
  engine_.SetSystem(std::make_unique<engine::Renderer>());
  // Sound comes with the window: a headless run opens no device.
  engine_.SetSystem(std::make_unique<engine::AudioDevice>(engine_.System<engine::AudioMixer>()));
  gamepad_ = std::make_unique<Gamepad>();
  engine_.System<engine::Vibration>().rumble = [this](int ms) { gamepad_->Rumble(ms); };
}

void GameRun::BeginRecording() {
  if (options_.recordPath.empty()) return;
  recording_.seed = options_.seed;
  recording_.screenWidth = engine::Input::screenWidth();
  recording_.screenHeight = engine::Input::screenHeight();
  recording_.BeginWriting(options_.recordPath);
}

// A window without a given length plays until it is closed.
bool GameRun::MoreFrames() const {
  if (engine_.quitRequested()) return false;
  if (countsTime_) return !TimeIsUp();
  return (window_ && !options_.lengthGiven) || frame_ < options_.frames;
}

bool GameRun::TimeIsUp() const {
  return engine_.clock().unscaledTime + 1e-6 >= options_.seconds;
}

bool GameRun::PollWindow() {
  if (!window_) return true;
  window_->PollEvents();
  return !window_->quitRequested();
}

engine::InputFrame GameRun::NextInput() {
  const Clock::time_point now = Clock::now();
  const Clock::time_point previous = std::exchange(last_, now);
  if (replay_ && frame_ < int64_t(replay_->frames.size())) return replay_->frames[size_t(frame_)];

  engine::InputFrame input;
  input.deltaTime = realTime_ && frame_ > 0
                        ? float(std::chrono::duration<double>(now - previous).count())
                        : options_.fixedDeltaTime;
  if (replay_) return input;  // played past its end: no one's input
  // The first frame states the screen, so that a replay lays out the same controls.
  if (frame_ == 0)
    input.events.push_back(
        {engine::InputEvent::Kind::ScreenSize, 0,
         engine::Vec2(float(engine::Input::screenWidth()), float(engine::Input::screenHeight()))});
  if (window_) {
    controls_.SetBackground(window_->inBackground());
    std::vector<engine::InputEvent> events = controls_.TakeFrame(gamepad_->Poll(), input.deltaTime);
    input.events.insert(input.events.end(), events.begin(), events.end());
  }
  // What the bot gives is recorded as a player's input would be, so a replay repeats it.
  if (bot_) bot_->Step(engine_, input.deltaTime, input.events);
  return input;
}

void GameRun::Present(const engine::InputFrame& input) {
  if (!window_) return;
  // From the frame's keys, so that a replay shows and saves what the run did.
  if (input.KeyPressed(engine::KeyCode::F1)) overlay_->Toggle();
  if (input.KeyPressed(engine::KeyCode::F12)) SaveNumberedScreenshot();
  const bool lastFrame =
      options_.lengthGiven && (countsTime_ ? TimeIsUp() : frame_ + 1 == options_.frames);
  if (lastFrame && !options_.screenshotPath.empty())
    screenshotFailed_ = !engine::Screenshot::Save(options_.screenshotPath);
  window_->SwapBuffers();
#ifndef __EMSCRIPTEN__
  // Minimised, the game keeps its clock going without spinning the processor. (A browser
  // draws no frames for a hidden page and would only spin in the delay.)
  if (window_->inBackground()) SDL_Delay(15);
#endif
}

// Numbered after the ones already in the folder, which stay as they are.
void GameRun::SaveNumberedScreenshot() {
  std::string path = options_.screenshotPath;
  while (path.empty() || (options_.screenshotPath.empty() && std::filesystem::exists(path)))
    path = "ledgerunner-" + std::to_string(++screenshots_) + ".png";
  if (engine::Screenshot::Save(path)) std::printf("ledgerunner: screenshot %s\n", path.c_str());
}

RunStats GameRun::Stats() {
  RunStats stats;
  stats.realSeconds = std::chrono::duration<double>(Clock::now() - start_).count();
  stats.frameCost = &frameCost_;
  if (auto* renderer = engine_.FindSystem<engine::Renderer>()) {
    stats.rendered = true;
    stats.drawCalls = renderer->stats().drawCalls;
    stats.uiDrawCalls = renderer->stats().uiDrawCalls;
  }
  return stats;
}

int GameRun::Finish() {
  const RunStats stats = Stats();
  engine_.scene().SendApplicationQuit();
  // What was stored since the last save reaches the disk at quit. A headless run says with
  // its exit code when it did not.
  auto* store = engine_.FindSystem<engine::KeyValueStore>();
  const bool saved = !store || store->Save();
  if (!saved)
    std::fprintf(stderr, "ledgerunner: progress could not be saved to %s\n", store->path().c_str());
  const bool recorded = recording_.EndWriting();
  if (!recorded)
    std::fprintf(stderr, "ledgerunner: the input recording %s is incomplete\n",
                 options_.recordPath.c_str());

  if (bot_) {
    char line[96];
    std::snprintf(line, sizeof line, "bot: longest still %.1f s", bot_->longestStill());
    engine::Log::Info(line);
  }
  nlohmann::json report = Report(stats);
  std::printf("%s\n", SummarizeRun(report).c_str());
  if (!options_.reportPath.empty() && !WriteRunReport(options_.reportPath, report)) return 1;
  return screenshotFailed_ || !recorded || (!saved && !window_) || !checkFailure_.empty() ? 1 : 0;
}
