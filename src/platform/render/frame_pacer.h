#pragma once
// Keeps the window's frames to the target rate by sleeping (never spinning) until each frame is
// due, and measures the real time between frames for the game clock.

#include <chrono>

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  FramePacer() : last_(Clock::now()), due_(last_) {}

  /// Sleeps until the next frame is due at `fps` frames a second (0 or less: no wait), then
  /// returns the real seconds since the previous call. A frame that ran late starts the
  /// schedule again from now rather than hurrying the following frames.
  double Wait(int fps);
  /// Forgets the time spent paused: the next frame counts from now.
  void Restart();

 private:
  Clock::time_point last_;
  Clock::time_point due_;
};
