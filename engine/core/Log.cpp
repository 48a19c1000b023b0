#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/Engine.h"

namespace engine {

void LogBook::Write(std::string_view level, std::string_view line) {
  // Keep memory bounded in long runs: drop the oldest half.
  constexpr size_t kMaxLines = 20000;
  if (lines_.size() >= kMaxLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxLines / 2);
  lines_.emplace_back(line);
  if (echo || level == "error")
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(level.size()), level.data(),
                 static_cast<int>(line.size()), line.data());
}

bool LogBook::Contains(std::string_view text) const {
  for (auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

namespace Log {
void Info(std::string_view line) {
  Engine::Current().log().Write("info", line);
}
void Warning(std::string_view line) {
  Engine::Current().log().Write("warning", line);
}
void Error(std::string_view line) {
  Engine::Current().log().Write("error", line);
}
const std::vector<std::string>& Lines() {
  return Engine::Current().log().lines();
}
}  // namespace Log

}  // namespace engine
