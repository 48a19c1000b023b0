/*
 * Turns the command line and a few environment variables into a filled-in AppOptions. CLI11 writes
 * most values straight into the struct while it parses; length and seed go through local optionals
 * first, so that a value given can be told from a default. Once parsing has succeeded, the length
 * becomes a frame count, and the seed and folders still missing are filled in. The validators
 * refuse bad numbers during the parse, so the arithmetic afterwards can rely on their ranges.
 */
#include "app/AppOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>

#include <CLI/CLI.hpp>

namespace {

constexpr double kDefaultSeconds = 10;
constexpr double kShortestFrame = 1e-4;
constexpr double kLongestFrame = 1.0 / 3.0;  // the engine caps a frame's time here
constexpr double kLongestRun = 1e9;          // seconds: some thirty years

// An unset variable and an empty one both come back as "", so callers need only one test.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string DefaultSaveDirectory() {
  // XDG_DATA_HOME counts only when absolute, as the XDG rules say.
  std::string data = Environment("XDG_DATA_HOME");
  if (!data.empty() && data.front() == '/') return data + "/ledgerunner";
  std::string home = Environment("HOME");
  if (!home.empty()) return home + "/.local/share/ledgerunner";
  // With neither variable usable the path stays empty, and so does options.saveDirectory.
  return "";
}

// A number of seconds from `low` to `high`: not a NaN, an infinity or a number beyond them,
// which would leave a run with no frames or an endless one.
CLI::Validator SecondsBetween(double low, double high) {
  char range[64];
  std::snprintf(range, sizeof range, "from %g to %g", low, high);
  return CLI::Validator(
      [range = std::string(range), low, high](std::string& text) -> std::string {
        // strtod stops at the first character it cannot use, so "5s" leaves *end at 's' and is
        // refused. Empty text leaves *end at the terminator and needs its own test, as does NaN,
        // for which both range comparisons are false.
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (text.empty() || *end || !std::isfinite(value) || value < low || value > high)
          return "expected a number of seconds " + range + ", found " + text;
        return "";
      },
      "SECONDS");
}

CLI::Validator WholeNumberFromZero() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // strtoll sets errno on overflow but never clears it, so an earlier ERANGE would make a
        // good number fail. An overflowing value comes back clamped to the largest long long,
        // which only errno tells apart from a real one.
        errno = 0;
        char* end = nullptr;
        const long long value = std::strtoll(text.c_str(), &end, 10);
        if (text.empty() || *end || errno == ERANGE || value < 0)
          return "expected a whole number from 0 to " +
                 std::to_string(std::numeric_limits<int64_t>::max()) + ", found " + text;
        return "";
      },
      "N");
}

}  // namespace

int ParseAppOptions(int argc, char** argv, AppOptions& options) {
  CLI::App app{"Ledgerunner: a third-person zombie-survival game."};
  // Empty unless the option appears, so an explicit 0 still counts as given.
  std::optional<double> seconds;
  std::optional<int64_t> frames;
  std::optional<uint32_t> seed;
  app.add_option("--scene", options.scene,
                 "Scene to play: a path below the assets folder, or a file path")
      ->capture_default_str();
  app.add_flag("--headless", options.headless, "Run without a window");
  auto* secondsOption = app.add_option("--seconds", seconds, "Seconds of game time to run")
                            ->check(SecondsBetween(0, kLongestRun));
  // Frames and seconds both set the length of the run, so only one of them may be given.
  app.add_option("--frames", frames, "Number of frames to run")
      ->check(WholeNumberFromZero())
      ->excludes(secondsOption);
  // Kept to ask for its count after the parse: the field already holds a default, so its value
  // cannot show whether the option was given.
  auto* fixedOption =
      app.add_option(
             "--fixed-dt", options.fixedDeltaTime,
             "Time of one frame in seconds (a window takes the real time unless this is given)")
          ->check(SecondsBetween(kShortestFrame, kLongestFrame))
          ->capture_default_str();
  app.add_option("--seed", seed, "Seed of the game's random numbers");
  app.add_option("--save-dir", options.saveDirectory,
                 "Folder of the saved game (default $XDG_DATA_HOME/ledgerunner or "
                 "~/.local/share/ledgerunner)");
  app.add_option("--report", options.reportPath, "Write a JSON report of the run here at exit");
  app.add_flag("--fullscreen", options.fullscreen, "Play in a full-screen window");
  app.add_flag("--vsync,!--no-vsync", options.vsync,
               "Wait for the display between frames (default on)");
  app.add_option("--screenshot", options.screenshotPath,
                 "Write the last frame as a PNG here (and where F12 saves while playing)");
  auto* recordOption = app.add_option("--record", options.recordPath,
                                      "Write every frame's input to this file (JSON lines)");
  auto* replayOption =
      app.add_option("--replay", options.replayPath,
                     "Play back input recorded with --record, with its seed and frame times")
          ->check(CLI::ExistingFile)
          ->excludes(recordOption);
  app.add_flag("--bot", options.bot,
               "The bot plays: explores, fights, loots and follows the story (seeded by --seed)")
      ->excludes(replayOption);
  app.add_flag("--check", options.check,
               "After every frame, fail on a position or velocity that is NaN or infinite");
  auto* verboseOption =
      app.add_flag("--verbose", options.verbose, "Also print the log's information lines");
  app.add_flag("--quiet", options.quiet, "Print only errors, no warnings")->excludes(verboseOption);
  // A refused option is one line naming it, as the game's other faults are.
  app.failure_message([](const CLI::App*, const CLI::Error& e) {
    return "ledgerunner: " + std::string(e.what()) + "\n";
  });
  // Asking for help also arrives here as a ParseError; exit() prints the help or the failure
  // message and returns the matching code, 0 for help.
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }

  options.lengthGiven = frames || seconds;
  options.fixedDeltaTimeGiven = fixedOption->count() > 0;
  options.seedGiven = seed.has_value();
  if (frames) {
    options.frames = *frames;
  } else {
    options.seconds = seconds.value_or(kDefaultSeconds);
    // A part of a frame counts as a whole one: 0.06 s at 1/60 s is 3.6, so 4 frames. The small
    // subtraction keeps a quotient a hair above a whole number from adding a frame. The longest
    // run at the shortest frame is 1e9 / 1e-4 = 1e13 frames, well within int64_t.
    options.frames =
        static_cast<int64_t>(std::ceil(options.seconds / options.fixedDeltaTime - 1e-6));
  }
  // A random seed is drawn only when none was given; --seed 0 is kept as 0.
  options.seed = seed ? *seed : std::random_device{}();
  if (options.saveDirectory.empty()) options.saveDirectory = DefaultSaveDirectory();
  // The environment variable wins over the folder built into the program.
  options.assetsDirectory = Environment("LEDGERUNNER_ASSETS");
  if (options.assetsDirectory.empty()) options.assetsDirectory = LR_ASSETS_DIR;
  return -1;
}
