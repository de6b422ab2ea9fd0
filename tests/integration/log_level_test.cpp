// What a headless run's terminal shows at each --log-level, and the frame and game time each line
// starts with. The scene writes one line of each level: the navigation mesh it builds (debug), a
// second rewarded video asked for while one is on its way (information), a click on a locked
// button (warning) and a --dump field of no object (error).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kScene = R"({ "objects": [
  { "name": "Ground", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
  { "name": "LevelManager", "components": [ { "type": "LevelManager" } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Locked", "components": [
      { "type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [-200, 0], "sizeDelta": [200, 80] },
      { "type": "Button", "interactable": false } ] },
    { "name": "Video", "components": [
      { "type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [200, 0], "sizeDelta": [200, 80] },
      { "type": "Button", "onClick": [
      { "target": { "ref": "/LevelManager", "component": "LevelManager" }, "method": "showRewardedVideo" } ] } ] } ] } ] })";

constexpr const char* kScript = R"({ "events": [
  { "frame": 30, "click": "/Canvas/Locked" }, { "frame": 40, "click": "/Canvas/Video" },
  { "frame": 41, "click": "/Canvas/Video" } ] })";

struct Line {
  const char* level;
  std::string text;  // the whole stamped start of the line
};
const std::vector<Line> kLines = {
    {"debug", "[frame 0 t=0.00] debug: navigation mesh of chatter: "},
    {"info", "[frame 41 t=0.68] info: ads: a rewarded video is already on its way; this request is ignored\n"},
    {"warning", "[frame 30 t=0.50] warning: click: /Canvas/Locked is not interactable now\n"},
    {"error", "[frame 60 t=1.00] error: dump: no object at \"/Nothing\" (shown as null: /Nothing:Transform.position)\n"},
};

struct LevelCase {
  std::vector<std::string> option;  // none: the default
  std::vector<std::string> shown;   // levels of kLines on the terminal; the others must not be
};

class LogLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LogLevel, ShowsItsLevelAndTheMoreImportantOnesEachWithFrameAndTime) {
  ScratchDir scratch;
  const fs::path scene = scratch.path() / "chatter.json";
  const fs::path script = scratch.path() / "clicks.json";
  std::ofstream(scene) << kScene;
  std::ofstream(script) << kScript;
  std::vector<std::string> args = {GameBinary(), "--headless", "--scene", scene.string(), "--input", script.string(),
                                   "--frames", "60", "--data-dir", (scratch.path() / "data").string(), "--dump",
                                   "/Nothing:Transform.position"};
  args.insert(args.end(), GetParam().option.begin(), GetParam().option.end());
  const ProcessResult r = RunProcess(args);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const Line& line : kLines) {
    const bool shown = std::find(GetParam().shown.begin(), GetParam().shown.end(), line.level) != GetParam().shown.end();
    EXPECT_EQ(r.err.find(line.text) != std::string::npos, shown) << line.level << " line in:\n" << r.err;
    EXPECT_EQ(r.err.find(std::string(line.level) + ": ") != std::string::npos, shown) << line.level << " in:\n" << r.err;
  }
  EXPECT_EQ(r.out.find("\"/Nothing:Transform.position\":null"), 1u) << "the dump stays on stdout: " << r.out;
}

INSTANTIATE_TEST_SUITE_P(Table, LogLevel,
                         ::testing::Values(LevelCase{{}, {"warning", "error"}},
                                           LevelCase{{"--log-level", "error"}, {"error"}},
                                           LevelCase{{"--log-level", "warning"}, {"warning", "error"}},
                                           LevelCase{{"--log-level", "info"}, {"info", "warning", "error"}},
                                           LevelCase{{"--log-level=debug"}, {"debug", "info", "warning", "error"}}));

}  // namespace
