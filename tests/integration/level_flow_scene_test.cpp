// The drill scene played by the game binary from its input script: the HUD's buttons hurt and
// kill the robot through Health's bound methods, the drill is won, the robot falls in the two
// seconds before the dialog and the win stands, and the covered Resume button does not un-pause
// the world behind the dialog. The scene is a test scene, so the run uses a copy of the content
// with its own build list.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/dump_lines.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

std::vector<nlohmann::json> PlayTheDrill(const ScratchDir& root, std::string& log) {
  const fs::path content = root.path() / "content";
  fs::copy(TRANSFORMER_SOURCE_CONTENT, content, fs::copy_options::recursive);
  std::ofstream(content / "build.json") << R"({"scenes": ["scenes/test/level_flow.json"]})";
  const ProcessResult run = RunProcess(
      {GameBinary(), "--headless", "--content", content.string(), "--data-dir", (root.path() / "data").string(),
       "--scene", "0", "--input", (content / "scenes/test/level_flow.input.json").string(), "--seconds", "6",
       "--dump-every", "5", "--dump",
       "/LevelManager:LevelManager.levelState,/Player:Health.currentHealth,/Player:Health.isDead,"
       "/Player:InputHadler.isdeath"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  log = run.err;
  return DumpLines(run.out);
}

TEST(DrillScene, HitsAndAKillByButtonAndADeathAfterTheWinLeaveItWon) {
  ScratchDir root;
  std::string log;
  const std::vector<nlohmann::json> frames = PlayTheDrill(root, log);
  ASSERT_GT(frames.size(), 20u);
  // The one error is the Resume press the win dialog covers, as a finger there would be.
  std::vector<std::string> errors;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);)
    if (line.find("error") != std::string::npos) errors.push_back(line);
  ASSERT_EQ(errors.size(), 1u) << log;
  EXPECT_NE(errors[0].find("click /HUD/ResumeButton at frame 270: covered by /Dialogs/FinalComplete"), std::string::npos)
      << errors[0];

  std::vector<std::string> states;
  std::vector<float> health;
  double wonAt = -1;
  for (const nlohmann::json& f : frames) {
    const std::string state = f["/LevelManager:LevelManager.levelState"];
    if (states.empty() || states.back() != state) states.push_back(state);
    const float points = f["/Player:Health.currentHealth"];
    if (health.empty() || health.back() != points) health.push_back(points);
    if (state == "Won" && wonAt < 0) wonAt = f["time"];
  }
  EXPECT_EQ(states, (std::vector<std::string>{"CutScene", "Instruction", "Playing", "Ending", "Won"}));
  EXPECT_EQ(health, (std::vector<float>{100, 60, 0}));  // one hit of 40, then the kill takes the rest
  const nlohmann::json& last = frames.back();
  EXPECT_TRUE(last["/Player:Health.isDead"].get<bool>());
  EXPECT_TRUE(last["/Player:InputHadler.isdeath"].get<bool>());  // the robot's own death ran
  // The Resume press at 4.5 s, on the win dialog, leaves game time standing.
  EXPECT_DOUBLE_EQ(last["time"].get<double>(), wonAt);
}

}  // namespace
