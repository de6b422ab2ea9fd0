#pragma once
// The shipped gameplay scene played headless from the game binary with an input script, the
// chosen fields dumped every few frames: the run must end cleanly (status 0, nothing on stderr,
// so every scripted control was reached and no content or asset failed), and its dump lines are
// what the test reads, step by step.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/dump_lines.h"
#include "support/scratch_dir.h"

struct GamePlayRun {
  int level = 1;
  std::string script;  // the input script's path
  int seconds = 10;
  int dumpEvery = 10;  // frames
  std::vector<std::string> fields;
};

inline std::vector<nlohmann::json> DumpGamePlayRun(const ScratchDir& scratch, const GamePlayRun& run) {
  std::string fields;
  for (const std::string& field : run.fields) fields += (fields.empty() ? "" : ",") + field;
  const ProcessResult result = RunProcess(
      {GameBinary(), "--headless", "--scene", "GamePlay", "--level", std::to_string(run.level), "--input", run.script,
       "--seconds", std::to_string(run.seconds), "--data-dir", (scratch.path() / "save").string(), "--dump-every",
       std::to_string(run.dumpEvery), "--dump", fields});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  return DumpLines(result.out);
}
