#pragma once
// While a game runs, every terminal log line starts with the frame and the game time it was
// written in: "[frame 120 t=2.00] warning: ...". The form stays fixed so that a terminal or a saved
// log can be searched by frame and matched against --dump lines and recorded input (both count
// frames the same way). Headless and window runs both carry it. The clock is the main thread's,
// so a line written on another thread (a scene built in the background) reads "[loading] ".

#include <string>

/// "[frame 120 t=2.00] ": the frame number, then the scaled game time in seconds to the hundredth.
std::string LogStamp(long frame, double gameTime);

/// Stamps the terminal's log lines from construction to destruction; the thread that makes it is
/// the one whose lines carry the clock.
class ScopedLogStamp {
 public:
  ScopedLogStamp();
  ~ScopedLogStamp();
  ScopedLogStamp(const ScopedLogStamp&) = delete;
  ScopedLogStamp& operator=(const ScopedLogStamp&) = delete;
};
