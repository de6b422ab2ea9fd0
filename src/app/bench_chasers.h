#pragma once
// Stress benchmarks run from the command line (--bench NAME). They build their scene in code, run
// it through the engine's own frame loop and print one line "BENCH {json}" with the timings.
//
// "chasers": N capsule enemies on a grid chase a kinematic player circling them on flat ground,
// each (with --rays 1) casting one ray at the player every frame. The same scene runs on a peer
// engine, so the work done here is fixed: see bench_chasers.cpp.

#include "app/command_line.h"

/// Runs the benchmark named by --bench; returns the exit status (2 for a bad request, with a message).
int RunBench(const CommandLine& options);
