// A scene file of the player's own, outside the content folder, given to --scene by its path: it
// plays headless with prefabs and assets from the content folder, a broken one is named down to
// the JSON pointer, and a level's Retry in it plays the same file again.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/dump_lines.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// A crate falling on the ground, and the spawn point prefab of the game's content.
constexpr const char* kCrateScene = R"({ "objects": [
  { "prefab": "prefabs/spawn_point.json", "name": "Spawn", "position": [2, 0, 3] },
  { "name": "Ground", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
  { "name": "Crate", "position": [0, 5, 0], "components": [ { "type": "Rigidbody" }, { "type": "BoxCollider" } ] } ] })";

ProcessResult Game(const ScratchDir& scratch, std::vector<std::string> args) {
  args.insert(args.begin(), {GameBinary(), "--data-dir", (scratch.path() / "data").string()});
  return RunProcess(args);
}

TEST(SceneFile, PlaysHeadlessWithPrefabsFromTheContentFolder) {
  ScratchDir scratch;
  const fs::path scene = scratch.path() / "crate.json";
  std::ofstream(scene) << kCrateScene;
  const ProcessResult r =
      Game(scratch, {"--headless", "--scene", scene.string(), "--frames", "120", "--dump",
                     "/Crate:Transform.position,/Spawn/Marker:Transform.position"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "") << "nothing to warn about";
  const std::vector<nlohmann::json> lines = DumpLines(r.out);
  ASSERT_EQ(lines.size(), 1u) << r.out;
  EXPECT_NEAR(lines[0]["/Crate:Transform.position"][1].get<double>(), 0.5, 0.01) << "the crate fell onto the ground";
  EXPECT_EQ(lines[0]["/Spawn/Marker:Transform.position"], nlohmann::json::parse("[2.0, 0.10000000149011612, 3.0]"));

  const ProcessResult validate = Game(scratch, {"--validate-content", "--scene", scene.string()});
  EXPECT_EQ(validate.exitCode, 0) << validate.err;
  EXPECT_NE(validate.out.find("content is valid: "), std::string::npos) << validate.out;
  EXPECT_NE(validate.out.find(scene.string()), std::string::npos) << "the file was checked too: " << validate.out;
}

// A run and a content check of the same broken file both name it and the offending value.
TEST(SceneFile, ABrokenOneIsNamedWithItsPointerAndStopsTheRun) {
  ScratchDir scratch;
  const fs::path scene = scratch.path() / "broken.json";
  std::ofstream(scene) << R"({ "objects": [ { "prefab": "prefabs/spawn_point.json" },
    { "name": "Crate", "components": [ { "type": "Rigidbody", "mass": "heavy" } ] } ] })";
  const std::string expected = scene.string() + ":/objects/1/components/0/mass:";
  const std::vector<std::vector<std::string>> runs = {
      {"--headless", "--scene", scene.string(), "--frames", "3"},
      {"--validate-content", "--scene", scene.string()},
  };
  for (const std::vector<std::string>& args : runs) {
    const ProcessResult r = Game(scratch, args);
    EXPECT_EQ(r.exitCode, 1) << args[0];
    EXPECT_NE(r.err.find(expected), std::string::npos) << args[0] << ":\n" << r.err;
    EXPECT_EQ(r.out, "") << args[0];
  }
}

// The gameplay scene copied out of the content folder and marked, level 1 won, then Retry: the
// marked file plays from its cut-scene again.
TEST(SceneFile, RetryInALevelPlaysTheSameFileAgain) {
  ScratchDir scratch;
  nlohmann::json level = nlohmann::json::parse(std::ifstream(fs::path(TRANSFORMER_SOURCE_CONTENT) / "scenes/GamePlay.json"));
  level["objects"].push_back({{"name", "FromMyFile"}, {"position", {7, 7, 7}}});
  const fs::path scene = scratch.path() / "MyLevel.json";
  std::ofstream(scene) << level.dump();
  const fs::path script = scratch.path() / "win_then_retry.json";
  std::ofstream(script) << R"({ "events": [
    { "t": 3.0, "click": "/Dialogs/InstructionPanel/OkButton" },
    { "t": 4.0, "click": "/Dialogs/TutorialPanel/Message1/OkButton" },
    { "t": 8.0, "click": "/Dialogs/TutorialPanel/Message2/OkButton" },
    { "t": 14.0, "click": "/Dialogs/LevelComplete/RetryButton" } ] })";

  const ProcessResult r =
      Game(scratch, {"--headless", "--scene", scene.string(), "--level", "1", "--input", script.string(), "--seconds",
                     "25", "--dump-every", "30", "--dump",
                     "/LevelManager:LevelManager.levelState,/FromMyFile:Transform.position"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::vector<std::string> states;
  for (const nlohmann::json& line : DumpLines(r.out)) {
    EXPECT_EQ(line["/FromMyFile:Transform.position"], nlohmann::json::parse("[7.0, 7.0, 7.0]")) << line;
    const std::string state = line["/LevelManager:LevelManager.levelState"];
    if (states.empty() || states.back() != state) states.push_back(state);
  }
  EXPECT_EQ(states, (std::vector<std::string>{"CutScene", "Instruction", "Playing", "Ending", "Won", "Leaving",
                                              "CutScene", "Instruction"}));
}

}  // namespace
