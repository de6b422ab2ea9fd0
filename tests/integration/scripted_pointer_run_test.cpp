// The game binary, headless on the shipped gameplay scene, presses the instruction panel's OK
// button from an input script as a finger would: a click while the panel is not up yet (the
// intro cut-scene) presses nothing and the run's log says so, with its frame; the click once
// the panel shows closes it and play starts.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace {

TEST(ScriptedPointerRun, ClicksTheInstructionPanelsOkButtonOnlyOnceItShows) {
  const ScratchDir folder;
  const std::string script = (folder.path() / "ok.json").string();
  std::ofstream(script) << R"({ "events": [
    { "t": 1.0, "click": "/Dialogs/InstructionPanel/OkButton" },
    { "t": 3.0, "click": "/Dialogs/InstructionPanel/OkButton" } ] })";
  const ProcessResult r = RunProcess({GameBinary(), "--headless", "--scene", "GamePlay", "--level", "1", "--input",
                                      script, "--seconds", "6", "--data-dir", (folder.path() / "save").string(),
                                      "--dump-every", "30", "--dump", "/LevelManager:LevelManager.levelState"});
  ASSERT_EQ(r.exitCode, 0) << r.err;

  // 60 frames a second: the first click is on frame 60, under the cut-scene; the second on 180.
  EXPECT_NE(r.err.find("error: click /Dialogs/InstructionPanel/OkButton at frame 60: no active object there"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("frame 180"), std::string::npos) << "the second click reached the button: " << r.err;

  std::vector<std::pair<long, std::string>> states;
  std::istringstream out(r.out);
  for (std::string line; std::getline(out, line);) {
    if (line.empty()) continue;
    const nlohmann::json dump = nlohmann::json::parse(line);
    states.emplace_back(dump["frame"].get<long>(), dump["/LevelManager:LevelManager.levelState"].get<std::string>());
  }
  const std::vector<std::pair<long, std::string>> expected = {
      {30, "CutScene"}, {60, "CutScene"},  {90, "CutScene"},  {120, "CutScene"},
      {150, "Instruction"}, {180, "Playing"}, {210, "Playing"}, {240, "Playing"},
      {270, "Playing"}, {300, "Playing"}, {330, "Playing"}, {360, "Playing"}};
  EXPECT_EQ(states, expected) << r.out;
}

}  // namespace
