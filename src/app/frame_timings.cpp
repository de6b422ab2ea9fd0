#include "app/frame_timings.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "platform/render/cpu_clock.h"

namespace {

double Milliseconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}

}  // namespace

void FrameTimings::BeginFrame() {
  frameStart_ = Clock::now();
  if (frames_ == 0) runStart_ = frameStart_;
  cpuStart_ = CpuSpan::Now();
}

void FrameTimings::EndFrame() {
  lastEnd_ = Clock::now();
  if (frames_++ == 0) return;
  workMs_.push_back(Milliseconds(lastEnd_ - frameStart_));
  cpuMs_.push_back((CpuSpan::Now() - cpuStart_) * 1000.0);
}

std::string FrameTimings::Summary() const {
  const double seconds = Milliseconds(lastEnd_ - runStart_) / 1000.0;
  const double meanCpu =
      cpuMs_.empty() ? 0 : std::accumulate(cpuMs_.begin(), cpuMs_.end(), 0.0) / static_cast<double>(cpuMs_.size());
  const double maxWork = workMs_.empty() ? 0 : *std::max_element(workMs_.begin(), workMs_.end());
  char line[320];
  std::snprintf(line, sizeof line,
                "stats: %ld frames in %.3f s, %.1f fps; frame work median %.2f ms, 95%% %.2f ms, max %.2f ms; "
                "game thread CPU median %.2f ms, mean %.2f ms per frame",
                frames_, seconds, seconds > 0 ? static_cast<double>(frames_) / seconds : 0.0,
                Percentile(workMs_, 0.5), Percentile(workMs_, 0.95), maxWork, Percentile(cpuMs_, 0.5), meanCpu);
  return line;
}
