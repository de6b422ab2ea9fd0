#pragma once
// What the frames of a run cost, for --stats: the wall time of each frame's work (the window's
// wait for the next frame left out), the game thread's CPU time in it, every thread's CPU time
// (a software renderer rasterises on threads of its own) and the frames per second the run
// reached. Printed as one line at the end of the run.

#include <chrono>
#include <string>
#include <vector>

class FrameTimings {
 public:
  /// Around one frame's work (Engine::Tick, drawing and presenting included).
  void BeginFrame();
  void EndFrame();

  /// The figures so far. The first frame, which starts every component, is counted in `frames`
  /// and `seconds` but left out of the per-frame figures.
  struct Figures {
    long frames = 0;
    double seconds = 0;  // from the first frame's start to the last one's end
    double fps = 0;
    double medianMs = 0, p95Ms = 0, maxMs = 0;  // frame work, wall time
    double medianCpuMs = 0, meanCpuMs = 0;      // the game thread's CPU time
    double processCpuMs = 0;  // every thread's CPU time per frame (the software renderer's among them)
  };
  Figures figures() const;
  /// "stats: 600 frames in 10.021 s, 59.9 fps; frame work median 2.10 ms, 95% 3.02 ms, max 9.87 ms;
  /// game thread CPU median 1.95 ms, mean 2.01 ms per frame; all threads 30.12 ms per frame".
  std::string Summary() const;

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point runStart_;
  Clock::time_point frameStart_;
  Clock::time_point lastEnd_;
  double cpuStart_ = 0;
  double processCpuStart_ = 0;
  double processCpuEnd_ = 0;
  long frames_ = 0;
  std::vector<double> workMs_;
  std::vector<double> cpuMs_;
};
