// The way in, played headless from outside with pointer clicks only, as a finger would: the start
// screen's consent and tap to play, the menu's play button into the garage, level select into
// level 1 of the gameplay scene; a second launch on the same data folder skips the consent; the
// phone's back key opens the exit dialog and the desktop's does not; and a run replays exactly.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/dump_lines.h"
#include "support/scratch_dir.h"

namespace {

class WayInRun : public ::testing::Test {
 protected:
  std::string Script(const std::string& name, const std::string& events) const {
    const std::string file = (folder.path() / name).string();
    std::ofstream(file) << R"({"events": [)" << events << "]}";
    return file;
  }
  ProcessResult Game(std::vector<std::string> args) const {
    args.insert(args.begin(), {GameBinary(), "--headless", "--data-dir", (folder.path() / "save").string()});
    return RunProcess(args);
  }

  ScratchDir folder;
};

// Where the run is, frame by frame: which scene's marker object exists.
std::string WayInSceneAt(const nlohmann::json& dump) {
  if (!dump["/Loading:GameObject.name"].is_null()) return "Tap_to_play";
  if (!dump["/Menu:GameObject.name"].is_null()) return "MainMenu";
  if (!dump["/LevelSelect:GameObject.name"].is_null()) return "LevelSelect";
  if (!dump["/LevelManager:GameObject.name"].is_null()) return "GamePlay";
  return "other";
}

const std::string kWayInMarkers =
    "/Loading:GameObject.name,/Menu:GameObject.name,/LevelSelect:GameObject.name,/LevelManager:GameObject.name";

TEST_F(WayInRun, FromConsentThroughTheMenuIntoTheGarageAndASecondLaunchSkipsTheConsent) {
  const std::string first = Script("first.json", R"(
    {"t": 1.0, "click": "/Canvas/ConsentDialog/Box/AcceptButton"},
    {"t": 3.0, "click": "/Canvas/TapToPlay"},
    {"t": 4.0, "click": "/Canvas/PlayButton"})");
  const ProcessResult r = Game({"--scene", "Tap_to_play", "--input", first, "--frames", "300", "--dump-every", "30",
                                "--dump", kWayInMarkers + ",/Canvas/ConsentDialog:GameObject.activeSelf,/Loading:AssetsLoadingScript.i"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ErrorsBesidesDumps(r.err), "");
  const std::vector<nlohmann::json> dumps = DumpLines(r.out);
  ASSERT_EQ(dumps.size(), 10u) << r.out;
  // Frame 30: the question is up and nothing loads; answered at 1 s, the first line is up a
  // second later; the tap at 3 s opens the menu; play at 4 s leaves it for the garage.
  EXPECT_EQ(dumps[0]["/Canvas/ConsentDialog:GameObject.activeSelf"], true);
  EXPECT_EQ(dumps[0]["/Loading:AssetsLoadingScript.i"], 0);
  EXPECT_EQ(dumps[2]["/Canvas/ConsentDialog:GameObject.activeSelf"], false);
  EXPECT_EQ(dumps[2]["/Loading:AssetsLoadingScript.i"], 0);
  EXPECT_EQ(dumps[3]["/Loading:AssetsLoadingScript.i"], 1);
  EXPECT_EQ(WayInSceneAt(dumps[5]), "Tap_to_play");
  EXPECT_EQ(WayInSceneAt(dumps[6]), "MainMenu");
  EXPECT_EQ(WayInSceneAt(dumps[7]), "MainMenu");
  EXPECT_EQ(WayInSceneAt(dumps[8]), "other") << "the garage";

  // The answer was kept: the question does not come up again and loading starts by itself.
  const ProcessResult again = Game({"--scene", "Tap_to_play", "--frames", "120", "--dump",
                                    "/Canvas/ConsentDialog:GameObject.activeSelf,/Loading:AssetsLoadingScript.i"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  const std::vector<nlohmann::json> second = DumpLines(again.out);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0]["/Canvas/ConsentDialog:GameObject.activeSelf"], false);
  EXPECT_EQ(second[0]["/Loading:AssetsLoadingScript.i"], 1);
}

TEST_F(WayInRun, LevelSelectStartsLevelOneOfTheGameplaySceneOnTheSameFrameEveryRun) {
  const std::string script = Script("level1.json", R"(
    {"t": 1.0, "click": "/Canvas/Levels/Level 2"},
    {"t": 1.5, "click": "/Canvas/Levels/Level 1"})");
  std::string previous;
  for (int run = 0; run < 2; ++run) {
    const ProcessResult r = Game({"--scene", "LevelSelect", "--input", script, "--frames", "400", "--dump-every", "1",
                                  "--dump", kWayInMarkers + ",/Canvas/LoadingScreen/Bar:Slider.value,GameManager.CurrentLevel,"
                                            "GameManager.SessionStatus,/LevelManager:LevelManager.Current"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("click: /Canvas/Levels/Level 2 is not interactable now"), std::string::npos)
        << "a fresh player's level 2 is locked: " << r.err;
    const std::vector<nlohmann::json> dumps = DumpLines(r.out);
    ASSERT_EQ(dumps.size(), 400u);
    // The choice at 1.5 s (frame 90), five seconds' wait, the load requested on frame 390, held
    // with the bar full on 391, the gameplay scene on 392 playing level 1.
    EXPECT_EQ(dumps[389]["/Canvas/LoadingScreen/Bar:Slider.value"], 0.0);
    EXPECT_EQ(dumps[390]["/Canvas/LoadingScreen/Bar:Slider.value"], 1.0);
    EXPECT_EQ(WayInSceneAt(dumps[390]), "LevelSelect");
    EXPECT_EQ(WayInSceneAt(dumps[391]), "GamePlay");
    EXPECT_EQ(dumps[399]["/LevelManager:LevelManager.Current"], 1);
    EXPECT_EQ(dumps[399]["GameManager.CurrentLevel"], 1);
    EXPECT_EQ(dumps[399]["GameManager.SessionStatus"], 1);
    if (run == 1) {
      EXPECT_EQ(r.out, previous) << "the second run differs from the first";
    }
    previous = r.out;
  }
}

TEST_F(WayInRun, ThePhonesBackKeyOpensTheExitDialogAndTheDesktopsDoesNot) {
  const std::string back = Script("back.json", R"({"t": 1.0, "key": "Escape"})");
  for (const auto& [platform, opens] : std::vector<std::pair<std::string, bool>>{{"desktop", false}, {"phone", true}}) {
    const ProcessResult r = Game({"--scene", "MainMenu", "--platform", platform, "--input", back, "--frames", "90",
                                  "--dump", "/Canvas/ExitDialog:GameObject.activeSelf,/Canvas/ExitDialog:ExitDialog.random"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<nlohmann::json> dumps = DumpLines(r.out);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["/Canvas/ExitDialog:GameObject.activeSelf"], opens) << platform;
  }
}

TEST_F(WayInRun, TheMenusLinksAreLoggedNotOpenedInAHeadlessRun) {
  const std::string clicks = Script("links.json", R"(
    {"t": 0.5, "click": "/Canvas/MoreGamesButton"},
    {"t": 3.5, "click": "/Canvas/IconAds/Full/SkyRacer"})");
  const ProcessResult r = Game({"--scene", "MainMenu", "--input", clicks, "--frames", "240", "--log-level", "info"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("OpenURL: market://search?q=pub:Transformer%20Studio (headless: not opened)"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("OpenURL: market://details?id=studio.transformer.skyracer (headless: not opened)"),
            std::string::npos)
      << r.err;
}

}  // namespace
