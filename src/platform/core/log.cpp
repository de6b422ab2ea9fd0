#include "platform/core/log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace {

struct LogState {
  std::mutex mutex;
  std::vector<LogCapture*> captures;
  bool console = true;
  std::shared_ptr<spdlog::logger> logger;

  LogState() {
    logger = std::make_shared<spdlog::logger>("transformer", std::make_shared<spdlog::sinks::stderr_sink_mt>());
    logger->set_pattern("%v");
    logger->set_level(spdlog::level::info);
  }
};

LogState& State() {
  static LogState state;
  return state;
}

void Write(Debug::Level level, std::string_view message) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  for (LogCapture* capture : state.captures) capture->Append(level, message);
  if (!state.console) return;
  if (level == Debug::Level::Error) {
    state.logger->error("error: {}", message);
  } else {
    state.logger->info("{}", message);
  }
}

}  // namespace

namespace Debug {

void Log(std::string_view message) { Write(Level::Info, message); }
void LogError(std::string_view message) { Write(Level::Error, message); }

void SetConsoleOutput(bool on) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.console = on;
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
