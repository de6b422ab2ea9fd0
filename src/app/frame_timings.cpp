/*
 * Samples the cost of each frame and reduces the samples to one printable line. BeginFrame and
 * EndFrame must be called in pairs around a frame's work: the first takes clock readings, the
 * second turns them into one entry each in workMs_ and cpuMs_. The totals and percentiles are
 * worked out only when asked for.
 */
#include "app/frame_timings.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "platform/render/cpu_clock.h"

namespace {

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Takes a copy because nth_element reorders it. The rank is rounded to the nearest: for 4 values
// the median is index 2, as 0.5 * 3 + 0.5 = 2.
double Percentile(std::vector<double> values, double fraction) {
  // Without this, size() - 1 would wrap around.
  if (values.empty()) return 0;
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}

}  // namespace

void FrameTimings::BeginFrame() {
  frameStart_ = Clock::now();
  // The run is timed from here, so set-up before the first frame does not lower the fps.
  if (frames_ == 0) {
    runStart_ = frameStart_;
    processCpuStart_ = CpuSpan::Now(CLOCK_PROCESS_CPUTIME_ID);
  }
  cpuStart_ = CpuSpan::Now();
}

void FrameTimings::EndFrame() {
  lastEnd_ = Clock::now();
  processCpuEnd_ = CpuSpan::Now(CLOCK_PROCESS_CPUTIME_ID);
  // Both vectors are skipped together and so keep equal lengths, which lets figures() test only
  // one for emptiness.
  if (frames_++ == 0) return;
  workMs_.push_back(Milliseconds(lastEnd_ - frameStart_));
  cpuMs_.push_back((CpuSpan::Now() - cpuStart_) * 1000.0);
}

FrameTimings::Figures FrameTimings::figures() const {
  Figures f;
  f.frames = frames_;
  f.seconds = Milliseconds(lastEnd_ - runStart_) / 1000.0;
  f.fps = f.seconds > 0 ? static_cast<double>(frames_) / f.seconds : 0.0;
  if (frames_ > 0) f.processCpuMs = (processCpuEnd_ - processCpuStart_) * 1000.0 / static_cast<double>(frames_);
  if (workMs_.empty()) return f;
  f.medianMs = Percentile(workMs_, 0.5);
  f.p95Ms = Percentile(workMs_, 0.95);
  f.maxMs = *std::max_element(workMs_.begin(), workMs_.end());
  f.medianCpuMs = Percentile(cpuMs_, 0.5);
  f.meanCpuMs = std::accumulate(cpuMs_.begin(), cpuMs_.end(), 0.0) / static_cast<double>(cpuMs_.size());
  return f;
}

std::string FrameTimings::Summary() const {
  const Figures f = figures();
  char line[320];
  std::snprintf(line, sizeof line,
                "stats: %ld frames in %.3f s, %.1f fps; frame work median %.2f ms, 95%% %.2f ms, max %.2f ms; "
                "game thread CPU median %.2f ms, mean %.2f ms per frame; all threads %.2f ms per frame",
                f.frames, f.seconds, f.fps, f.medianMs, f.p95Ms, f.maxMs, f.medianCpuMs, f.meanCpuMs, f.processCpuMs);
  return line;
}
