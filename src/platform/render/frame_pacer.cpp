/*
 * Paces frames against a due time that advances one period per call, so a slight delay shortens
 * the next wait instead of adding up.
 */
#include "platform/render/frame_pacer.h"

#include <thread>

double FramePacer::Wait(int fps) {
  if (fps > 0) {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    due_ += period;
    const auto now = Clock::now();
    if (due_ < now - period) due_ = now;  // more than a frame behind: start again from here
    std::this_thread::sleep_until(due_);
  }
  const auto now = Clock::now();
  const double elapsed = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  // Keeps the schedule current while unpaced, so a later positive rate starts from now.
  if (fps <= 0) due_ = now;
  return elapsed;
}

void FramePacer::Restart() { last_ = due_ = Clock::now(); }
