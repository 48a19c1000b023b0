#pragma once
// The debug log. Lines are kept so that tests can read what was written.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class LogBook {
 public:
  void Write(LogLevel level, std::string_view line);
  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  void Clear() { lines_.clear(); }
  // Lines of this level and above are also printed to standard error, so that a player or a
  // designer sees what went wrong.
  LogLevel echoFrom = LogLevel::Warning;

 private:
  std::vector<std::string> lines_;
};

namespace Log {
void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
const std::vector<std::string>& Lines();
}  // namespace Log

}  // namespace engine
