#pragma once
// What the command line asks of a run, with the defaults filled in.

#include <cstdint>
#include <string>

struct AppOptions {
  std::string scene = "scenes/world.json";  // below the assets folder, or a file path
  bool headless = false;
  int64_t frames = 0;  // from --frames, or --seconds over the frame time
  // From --seconds (or the default length); 0 when --frames was given. A window with the real
  // frame time counts the time that passed against it, not frames.
  double seconds = 0;
  float fixedDeltaTime = 1.0f / 60.0f;
  uint32_t seed = 0;
  std::string saveDirectory;
  std::string reportPath;  // empty: no report
  std::string assetsDirectory;

  // Windowed play: it runs until the window closes unless a length was given, with the real
  // frame time unless a fixed one was.
  bool lengthGiven = false;
  bool fixedDeltaTimeGiven = false;
  bool seedGiven = false;
  bool fullscreen = false;
  bool vsync = true;
  bool verbose = false;        // the log's information lines too
  bool quiet = false;          // errors only
  std::string screenshotPath;  // the last frame as a PNG
  std::string recordPath;      // every frame's input, written as it happens
  std::string replayPath;      // input to play back instead of the player's
  bool check = false;          // every frame, fail on a position or velocity gone NaN or infinite
  bool bot = false;            // the bot plays instead of the player
};

// Parses the command line. Returns -1 to go on, else the exit code (help shown, bad option).
int ParseAppOptions(int argc, char** argv, AppOptions& options);
