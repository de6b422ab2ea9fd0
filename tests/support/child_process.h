#pragma once
// Runs a program as a child process for a test: an argument vector (never a shell), our
// environment with some variables set or removed, a time limit after which the child is killed,
// and everything it wrote to stdout and stderr.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct ProcessResult {
  int exitCode = -1;      // -1: it timed out, was ended by a signal, or never started
  int signal = 0;         // the signal that ended it (SIGKILL after a timeout), 0 when it exited
  bool timedOut = false;  // outlasted its time limit and was killed
  std::string out;
  std::string err;  // the child's stderr, then a line of ours when it could not start, timed out or died by a signal
};

/// Variables to set for the child (a value) or to remove from its environment (nullopt).
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

/// Long enough for a sanitizer build of the game to play a level, short of hanging the test run.
inline constexpr std::chrono::milliseconds kChildTimeLimit = std::chrono::seconds(120);

/// Runs argv[0] (a path, not searched on PATH) with stdin from /dev/null; reads both pipes while
/// it runs, so any amount of output is safe. Blocks until the child ends or `timeLimit` passes.
ProcessResult RunProcess(const std::vector<std::string>& argv, const EnvironmentChanges& environment = {},
                         std::chrono::milliseconds timeLimit = kChildTimeLimit);

/// The game binary this build made.
std::string GameBinary();
