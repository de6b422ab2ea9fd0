// Frame pacing: frames keep to the target rate by sleeping, not by spinning, and a late frame
// does not make the next ones hurry.

#include <gtest/gtest.h>
#include <time.h>

#include <thread>

#include "platform/render/frame_pacer.h"

namespace {

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

TEST(FramePacer, KeepsToTheTargetRateWhileSleeping) {
  FramePacer pacer;
  const double wallStart = Now();
  const double cpuStart = ThreadCpuSeconds();
  double total = 0;
  for (int i = 0; i < 20; ++i) total += pacer.Wait(50);
  const double wall = Now() - wallStart;
  EXPECT_GE(wall, 0.38);
  // Loose above: a loaded test machine oversleeps each frame now and then.
  EXPECT_LT(wall, 1.0);
  EXPECT_NEAR(total, wall, 0.02) << "the frame times add up to the time that passed";
  EXPECT_LT(ThreadCpuSeconds() - cpuStart, 0.05) << "waiting must not spin";
}

TEST(FramePacer, ALateFrameStartsTheScheduleAgainInsteadOfHurrying) {
  FramePacer pacer;
  pacer.Wait(100);
  std::this_thread::sleep_for(std::chrono::milliseconds(80));  // a stall of eight frames
  const double late = pacer.Wait(100);
  EXPECT_GE(late, 0.08);
  const double next = pacer.Wait(100);
  EXPECT_GE(next, 0.009) << "the frame after a stall still takes a whole frame";
}

TEST(FramePacer, NoTargetMeansNoWaitAndRestartForgetsThePause) {
  FramePacer pacer;
  const double start = Now();
  for (int i = 0; i < 100; ++i) pacer.Wait(0);
  EXPECT_LT(Now() - start, 0.05);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  pacer.Restart();
  EXPECT_LT(pacer.Wait(0), 0.01) << "time spent paused does not count as a frame";
}

}  // namespace
