// What --dump shows of a level as a player sees it, from the game binary: the dialogs' active
// flags, the clock and the game state, on the shipped GamePlay scene's level 1 played to the win by
// an input script. A path that leads nowhere is said once and its fields stay null.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace {

constexpr const char* kLevelComplete = "/Dialogs/LevelComplete:GameObject.activeSelf";
constexpr const char* kInstruction = "/Dialogs/InstructionPanel:GameObject.activeInHierarchy";
constexpr const char* kMissingFlag = "/Dialogs/Nope:GameObject.activeSelf";
constexpr const char* kMissingPose = "/Dialogs/Nope:Transform.position";

struct DumpRun {
  ProcessResult process;
  std::vector<nlohmann::json> lines;
};

DumpRun PlayLevelOneToTheWin(const ScratchDir& scratch) {
  const std::string script = (scratch.path() / "level1_win.json").string();
  std::ofstream(script) << R"({"events": [
    {"t": 3.0, "click": "/Dialogs/InstructionPanel/OkButton"},
    {"t": 4.0, "click": "/Dialogs/TutorialPanel/Message1/OkButton"},
    {"t": 8.0, "click": "/Dialogs/TutorialPanel/Message2/OkButton"}]})";
  DumpRun run;
  run.process = RunProcess({GameBinary(), "--headless", "--scene", "GamePlay", "--level", "1", "--input", script,
                            "--seconds", "15", "--data-dir", (scratch.path() / "save").string(), "--dump-every", "10",
                            "--dump",
                            std::string(kLevelComplete) + "," + kInstruction + ",Time.timeScale,Time.frameCount," +
                                "GameManager.CurrentLevel,GameManager.GameStatus,Preferences.Level," + kMissingFlag +
                                "," + kMissingPose});
  std::istringstream out(run.process.out);
  for (std::string line; std::getline(out, line);)
    if (!line.empty()) run.lines.push_back(nlohmann::json::parse(line));
  return run;
}

TEST(DumpFields, ShowTheDialogsTheClockAndTheGameStateAsLevelOneIsWon) {
  ScratchDir scratch;
  const DumpRun run = PlayLevelOneToTheWin(scratch);
  ASSERT_EQ(run.process.exitCode, 0) << run.process.err;
  ASSERT_GE(run.lines.size(), 80u);

  // What a player sees, phase by phase: the cut-scene, the pausing instruction panel, play, and
  // the level-complete dialog over a paused game.
  using Phase = std::tuple<bool, bool, float>;
  std::vector<Phase> phases;
  for (const nlohmann::json& line : run.lines) {
    const Phase now{line[kInstruction], line[kLevelComplete], line["Time.timeScale"]};
    if (phases.empty() || phases.back() != now) phases.push_back(now);
    EXPECT_EQ(line["Time.frameCount"], line["frame"]);
    EXPECT_EQ(line["GameManager.CurrentLevel"], 1) << "--level 1 plays level 1 throughout";
    EXPECT_EQ(line["GameManager.GameStatus"], nullptr) << "a won level is never marked lost";
    EXPECT_EQ(line[kMissingFlag], nullptr);
    EXPECT_EQ(line[kMissingPose], nullptr);
  }
  EXPECT_EQ(phases, (std::vector<Phase>{{false, false, 1}, {true, false, 0}, {false, false, 1}, {false, true, 0}}));
  EXPECT_EQ(run.lines.front()["Preferences.Level"], 1);
  EXPECT_EQ(run.lines.back()["Preferences.Level"], 2) << "the win unlocks level 2";

  // The missing object is named once for the whole run, with both of its fields.
  std::vector<std::string> told;
  std::istringstream err(run.process.err);
  for (std::string line; std::getline(err, line);)
    if (line.find("/Dialogs/Nope") != std::string::npos) told.push_back(line);
  // The line is stamped with the frame and game time of the first dump that missed it.
  EXPECT_EQ(told, (std::vector<std::string>{"[frame 10 t=0.17] error: dump: no object at \"/Dialogs/Nope\" (shown as null: " +
                                            std::string(kMissingFlag) + ", " + kMissingPose + ")"}));
}

}  // namespace
