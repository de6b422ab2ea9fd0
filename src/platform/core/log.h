#pragma once
// The debug log: plain text lines at two levels, information and error, for developers only.
// Lines go to standard error; tests can capture them with LogCapture.

#include <string>
#include <string_view>
#include <vector>

namespace Debug {

enum class Level { Info, Error };

/// Writes one information line.
void Log(std::string_view message);
/// Writes one error line.
void LogError(std::string_view message);

/// Turns the console output on or off (on by default); captures still see every line.
void SetConsoleOutput(bool on);

}  // namespace Debug

struct LogLine {
  Debug::Level level;
  std::string text;
};

/// Collects every line logged while it lives (nested captures each see every line).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  /// True when some line of that level contains the text.
  bool Contains(std::string_view text) const;
  bool ContainsError(std::string_view text) const;
  /// Number of lines whose text equals the given one exactly.
  int Count(std::string_view exactText) const;
  void Clear() { lines_.clear(); }

  void Append(Debug::Level level, std::string_view text);

 private:
  std::vector<LogLine> lines_;
};
