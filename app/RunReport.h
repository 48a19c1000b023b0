#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

class FrameCost;
class RunTimeline;

// How fast the run went: real time, not part of what the game did.
struct RunStats {
  double realSeconds = 0;
  bool rendered = false;
  int drawCalls = 0;  // of the last frame drawn
  int uiDrawCalls = 0;
  const FrameCost* frameCost = nullptr;
};

// The run in numbers: frames, game time and the player's level, xp, health, maxHealth, money,
// position and start; the story's current quest, its name and whether it is done (null names
// the end of the story); "play", what the player did (the scene's PlayRecord; null without
// one); "progress", what a save keeps (ProgressReport; the run adds "progressAtStart");
// "timeline", its samples; and under "performance" the frames per second, the frame cost in
// real milliseconds and draw calls.
nlohmann::json BuildRunReport(engine::Engine& engine, int64_t frames, const RunStats& stats = {},
                              const RunTimeline* timeline = nullptr);
// What the save keeps and a restart brings back: level, xp, levelPoints, money, storyQuest,
// the inventory as saved, the equipped items' names and the upgrades unlocked.
nlohmann::json ProgressReport();
// One line for the terminal.
std::string SummarizeRun(const nlohmann::json& report);
// Writes the report; false with a message on stderr when the file cannot be written.
bool WriteRunReport(const std::string& path, const nlohmann::json& report);
