#pragma once
// The debug log: plain text lines for developers at four levels (debug, information, warning,
// error). Lines at or above the console level go to standard error, each after the console prefix
// (a run's frame and game time); tests can capture every line, whatever reaches the terminal,
// with LogCapture.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Debug {

/// In rising order of importance.
enum class Level { Debug, Info, Warning, Error };

/// Writes one debug line: detail a developer chasing a problem wants, chatter to anyone else.
void LogDebug(std::string_view message);
/// Writes one information line.
void Log(std::string_view message);
/// Writes one warning line: something went wrong that the run goes on without (a content problem
/// it survives, a dropped click).
void LogWarning(std::string_view message);
/// Writes one error line.
void LogError(std::string_view message);

/// Turns the console output on or off (on by default); captures still see every line.
void SetConsoleOutput(bool on);
/// The least important level that reaches the console (Info unless set).
void SetConsoleLevel(Level level);
/// Text put before every console line, asked for as each line is written, on the thread that
/// writes it; an empty function for none (the default).
void SetConsolePrefix(std::function<std::string()> prefix);

/// "debug", "info", "warning", "error": the level's name on the console and on the command line.
std::string_view LevelName(Level level);
/// The level of one of those names, or nullopt.
std::optional<Level> LevelNamed(std::string_view name);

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
