#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

// How fast the run went: real time, not part of what the game did.
struct RunStats {
  double realSeconds = 0;
  bool rendered = false;
  int drawCalls = 0;  // of the last frame drawn
  int uiDrawCalls = 0;
};

// The run in numbers: frames, game time and the player's level, xp, health, maxHealth, money,
// position and start; the story's current quest, its name and whether it is done (null names
// the end of the story); and under "performance" the frames per second and draw calls.
nlohmann::json BuildRunReport(engine::Engine& engine, int64_t frames, const RunStats& stats = {});
// One line for the terminal.
std::string SummarizeRun(const nlohmann::json& report);
// Writes the report; false with a message on stderr when the file cannot be written.
bool WriteRunReport(const std::string& path, const nlohmann::json& report);
