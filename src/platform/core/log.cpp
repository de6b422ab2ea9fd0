/*
 * Sends log lines to the live captures and then, if the settings allow it, to standard error
 * through spdlog. The public functions differ only in the level they pass on; they meet in one
 * writer that works on a single shared state. Its mutex guards the settings, the list of captures
 * and the writing of a line. A capture is on that list from its constructor to its destructor.
 */
#include "platform/core/log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <mutex>

namespace {

struct LogState {
  std::mutex mutex;
  // Not owned: a capture adds itself when constructed and must take itself off before it dies, or
  // the next line would be appended to a dead object.
  std::vector<LogCapture*> captures;
  bool console = true;
  std::function<std::string()> prefix;
  std::shared_ptr<spdlog::logger> logger;

  LogState() {
    logger = std::make_shared<spdlog::logger>("transformer", std::make_shared<spdlog::sinks::stderr_sink_mt>());
    // The pattern prints the message alone, because the writer composes the prefix and the level
    // name itself.
    logger->set_pattern("%v");
    logger->set_level(spdlog::level::info);
  }
};

// Indexed by the numeric value of Debug::Level, so the order must match the enum: Warning is 2 and
// gives "warning". LevelNamed casts the index back the same way.
constexpr std::array<std::string_view, 4> kLevelNames = {"debug", "info", "warning", "error"};

spdlog::level::level_enum SpdlogLevel(Debug::Level level) {
  switch (level) {
    case Debug::Level::Debug: return spdlog::level::debug;
    case Debug::Level::Info: return spdlog::level::info;
    case Debug::Level::Warning: return spdlog::level::warn;
    case Debug::Level::Error: return spdlog::level::err;
  }
  return spdlog::level::err;
}

LogState& State() {
  static LogState state;
  return state;
}

void Write(Debug::Level level, std::string_view message) {
  LogState& state = State();
  // Held to the end of the function, so the prefix function runs under it. That function must not
  // log or change a log setting, since the mutex is not recursive.
  std::lock_guard lock(state.mutex);
  // Captures come before the console tests, so they also receive lines that the console level or
  // switch holds back.
  for (LogCapture* capture : state.captures) capture->Append(level, message);
  const spdlog::level::level_enum console = SpdlogLevel(level);
  if (!state.console || !state.logger->should_log(console)) return;
  // Every console line names its level, so a terminal can be searched for "warning:" or "error:".
  const std::string prefix = state.prefix ? state.prefix() : std::string();
  state.logger->log(console, "{}{}: {}", prefix, Debug::LevelName(level), message);
}

}  // namespace

namespace Debug {

void LogDebug(std::string_view message) { Write(Level::Debug, message); }
void Log(std::string_view message) { Write(Level::Info, message); }
void LogWarning(std::string_view message) { Write(Level::Warning, message); }
void LogError(std::string_view message) { Write(Level::Error, message); }

void SetConsoleOutput(bool on) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.console = on;
}

void SetConsoleLevel(Level level) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.logger->set_level(SpdlogLevel(level));
}

void SetConsolePrefix(std::function<std::string()> prefix) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.prefix = std::move(prefix);
}

std::string_view LevelName(Level level) { return kLevelNames[static_cast<std::size_t>(level)]; }

std::optional<Level> LevelNamed(std::string_view name) {
  for (std::size_t i = 0; i < kLevelNames.size(); ++i)
    if (kLevelNames[i] == name) return static_cast<Level>(i);
  return std::nullopt;
}

}  // namespace Debug

LogCapture::LogCapture() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.captures.push_back(this);
}

LogCapture::~LogCapture() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  std::erase(state.captures, this);
}

void LogCapture::Append(Debug::Level level, std::string_view text) { lines_.push_back({level, std::string(text)}); }

bool LogCapture::Contains(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

bool LogCapture::ContainsError(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == Debug::Level::Error && l.text.find(text) != std::string::npos;
  });
}

int LogCapture::Count(std::string_view exactText) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == exactText; }));
}
