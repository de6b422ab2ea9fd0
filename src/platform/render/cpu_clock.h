#pragma once
// The calling thread's CPU time, for the renderer's own account of what a frame costs it
// (apart from the time spent in the graphics driver).

#include <time.h>

/// Adds the thread CPU milliseconds spent while it lives to `total`.
class CpuSpan {
 public:
  explicit CpuSpan(double& totalMs) : total_(totalMs), start_(Now()) {}
  ~CpuSpan() { total_ += (Now() - start_) * 1000.0; }
  CpuSpan(const CpuSpan&) = delete;
  CpuSpan& operator=(const CpuSpan&) = delete;

  /// CPU seconds of this thread, or of the whole process with CLOCK_PROCESS_CPUTIME_ID.
  static double Now(clockid_t clock = CLOCK_THREAD_CPUTIME_ID) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }

 private:
  double& total_;
  double start_;
};
