#pragma once
// What the frames of a run cost, for --stats: the wall time of each frame's work (the window's
// wait for the next frame left out), the game thread's CPU time in it, and the frames per second
// the run reached. Printed as one line at the end of the run.

#include <chrono>
#include <string>
#include <vector>

class FrameTimings {
 public:
  /// Around one frame's work (Engine::Tick, drawing and presenting included).
  void BeginFrame();
  void EndFrame();

  /// "stats: 600 frames in 10.021 s, 59.9 fps; frame work median 2.10 ms, 95% 3.02 ms, max 9.87 ms;
  /// game thread CPU median 1.95 ms, mean 2.01 ms per frame" (the run's first frame, which
  /// starts every component, is left out of the figures but not of the count).
  std::string Summary() const;

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point runStart_;
  Clock::time_point frameStart_;
  Clock::time_point lastEnd_;
  double cpuStart_ = 0;
  long frames_ = 0;
  std::vector<double> workMs_;
  std::vector<double> cpuMs_;
};
