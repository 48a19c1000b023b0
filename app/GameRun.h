#pragma once
// One run of the game as the command line asks for it: a replay's set-up, the window (when
// there is a display), the frames with their input, the overlay and screenshots, and the
// report at the end.
//
//   GameRun run(options);
//   return run.Play();  // the exit code
//
// A browser calls the frames itself: Start(), then Step() once per frame until it returns
// false, then Finish().

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "app/ControlsOverlay.h"
#include "app/DesktopControls.h"
#include "app/FrameCost.h"
#include "app/Gamepad.h"
#include "app/RunReport.h"
#include "app/RunTimeline.h"
#include "engine/core/Engine.h"
#include "engine/platform/InputRecording.h"
#include "engine/platform/Window.h"
#include "game/bot/Bot.h"
#include "game/core/PlayRecord.h"

class GameRun {
 public:
  explicit GameRun(AppOptions& options);
  // Sets up, plays the frames and reports. Throws what loading the replay or the world throws.
  int Play();

  // False, with a message, when the options cannot be played.
  bool Start();
  // Plays one frame; false once the run is over (nothing played then).
  bool Step();
  // Saves and reports; the exit code.
  int Finish();
  // The report of the run so far, as JSON.
  std::string Status();

 private:
  using Clock = std::chrono::steady_clock;

  void LoadReplay();
  void OpenWindow();
  void BeginRecording();
  bool MoreFrames() const;
  bool TimeIsUp() const;
  // False once the window is closed.
  bool PollWindow();
  engine::InputFrame NextInput();
  void Present(const engine::InputFrame& input);
  void SaveNumberedScreenshot();
  // What the frame just played leaves behind: its cost, the timeline, the soak's check.
  void Account(Clock::duration frameTime);
  RunStats Stats();
  nlohmann::json Report(const RunStats& stats);

  AppOptions& options_;
  std::optional<engine::InputRecording> replay_;
  std::optional<Bot> bot_;  // plays instead of the player with --bot
  // The engine goes first at the end, while the window's GL context still stands.
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<Gamepad> gamepad_;
  engine::Engine engine_;
  DesktopControls controls_{engine_};
  std::optional<ControlsOverlay> overlay_;
  engine::InputRecording recording_;
  engine::Ref<PlayRecord> record_;
  FrameCost frameCost_;
  RunTimeline timeline_;
  nlohmann::json progressAtStart_;
  std::string checkFailure_;  // the first broken number --check found

  bool realTime_ = false;
  bool countsTime_ = false;
  Clock::time_point start_, last_;
  int64_t frame_ = 0;
  int screenshots_ = 0;
  bool screenshotFailed_ = false;
};
