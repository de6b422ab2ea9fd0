#pragma once
// The --dump lines a headless run of the game wrote to stdout, one JSON object each; other lines
// (anything not starting with '{') are skipped.

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

inline std::vector<nlohmann::json> DumpLines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line.front() == '{') lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// The game's own error lines in a run's stderr ("[frame N t=T] error: ..."; a sound library's
// complaints about a missing device are not the game's) less the dump's note that the scene of
// the moment has no object at a dumped path, which a run through several scenes gives for each
// scene it leaves: what stays is a click that missed its button, a scene that failed to load.
inline std::string ErrorsBesidesDumps(const std::string& err) {
  std::string out;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);)
    if (line.find("] error: ") != std::string::npos && line.find("dump: no object at") == std::string::npos) out += line + "\n";
  return out;
}
