/*
 * Keeps log lines in memory and prints the more serious ones to standard error. The free functions
 * pass each line to the current engine's LogBook, so they need an engine to be current.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/Engine.h"

namespace engine {

namespace {
const char* Name(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      break;
  }
  return "error";
}
}  // namespace

void LogBook::Write(LogLevel level, std::string_view line) {
  // Keep memory bounded in long runs: drop the oldest half.
  constexpr size_t kMaxLines = 20000;
  // At 20000 lines the first 10000 go and the new one becomes the 10001st, so an index into
  // lines() may shift after a write.
  if (lines_.size() >= kMaxLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxLines / 2);
  lines_.emplace_back(line);
  // A string_view need not end in a null, so its length goes along as the precision.
  if (level >= echoFrom)
    std::fprintf(stderr, "[%s] %.*s\n", Name(level), static_cast<int>(line.size()), line.data());
}

bool LogBook::Contains(std::string_view text) const {
  for (auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

namespace Log {
void Info(std::string_view line) {
  Engine::Current().log().Write(LogLevel::Info, line);
}
void Warning(std::string_view line) {
  Engine::Current().log().Write(LogLevel::Warning, line);
}
void Error(std::string_view line) {
  Engine::Current().log().Write(LogLevel::Error, line);
}
const std::vector<std::string>& Lines() {
  return Engine::Current().log().lines();
}
}  // namespace Log

}  // namespace engine
