#pragma once
// The command line of the game binary.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/application.h"
#include "platform/core/log.h"

struct CommandLine {
  bool headless = false;
  std::string contentDir;
  std::string scene;  // name, build index or a scene file's path; empty: the first scene of the build list
  std::optional<int> level;
  std::string inputScript;
  std::optional<double> seconds;
  std::optional<long> frames;
  std::uint64_t seed = 0;
  std::vector<std::string> dump;
  long dumpEvery = 0;
  std::string dataDir;
  std::string screenshot;
  std::string record;  // window mode: write the session's input here as an input script
  bool validateContent = false;
  std::string describe;
  bool fullscreen = false;
  std::optional<std::pair<int, int>> size;
  /// The platform the game believes it runs on (--platform desktop|phone); empty: the machine's.
  std::optional<RuntimePlatform> platform;
  Debug::Level logLevel = Debug::Level::Warning;  // the least important log lines the terminal shows
  bool stats = false;  // print what the frames cost at the end of the run
  bool help = false;
  bool version = false;
  // Stress benchmarks: --bench NAME [--enemies N] [--rays 0|1] (with --frames).
  std::string bench;
  std::optional<int> enemies;
  std::optional<int> rays;
};

struct ParseResult {
  std::optional<CommandLine> options;
  std::string error;  // set when options is empty
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();
