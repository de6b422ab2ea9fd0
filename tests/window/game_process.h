#pragma once
// Runs a program as a child process (an argument vector, never a shell) with changes to its
// environment, collecting its output; a run that outlasts its time limit is killed.

#include <map>
#include <optional>
#include <string>
#include <vector>

struct GameRun {
  int exitCode = -1;  // -1: killed, or it did not exit normally
  bool timedOut = false;
  std::string out;
  std::string err;
};

/// `environment`: variables to set (a value) or remove (nullopt) for the child.
GameRun RunProgram(const std::vector<std::string>& argv,
                   const std::map<std::string, std::optional<std::string>>& environment, int timeoutSeconds = 120);
