#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

// The run in numbers: frames, game time and the player's level, xp, health, maxHealth, money.
nlohmann::json BuildRunReport(engine::Engine& engine, int64_t frames);
// One line for the terminal.
std::string SummarizeRun(const nlohmann::json& report);
// Writes the report; false with a message on stderr when the file cannot be written.
bool WriteRunReport(const std::string& path, const nlohmann::json& report);
