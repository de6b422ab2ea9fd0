/*
 * Formats the frame-and-time prefix and installs it on the console log for the lifetime of a
 * ScopedLogStamp.
 */
#include "app/log_stamp.h"

#include <cstdio>
#include <thread>

#include "platform/core/log.h"
#include "platform/time/time.h"

std::string LogStamp(long frame, double gameTime) {
  char text[64];
  std::snprintf(text, sizeof text, "[frame %ld t=%.2f] ", frame, gameTime);
  return text;
}

ScopedLogStamp::ScopedLogStamp() {
  // Keeps the constructing thread's id by value; lines from other threads return before Time is
  // read.
  Debug::SetConsolePrefix([mainThread = std::this_thread::get_id()] {
    if (std::this_thread::get_id() != mainThread) return std::string("[loading] ");
    return LogStamp(Time::frameCount(), Time::timeAsDouble());
  });
}

ScopedLogStamp::~ScopedLogStamp() { Debug::SetConsolePrefix({}); }
