#pragma once
// Runs the game binary as a child process (argument vector, no shell) and collects its output.

#include <string>
#include <vector>

struct ProcessResult {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
};

ProcessResult RunProcess(const std::vector<std::string>& argv);
/// The game binary under test.
std::string GameBinary();
