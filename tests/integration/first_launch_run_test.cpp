// A player's first launch, played headless with pointer clicks only and no --scene: the consent
// question, loading and tap to play, the menu, the garage (page, buy, select), level select and
// level 1 of the gameplay scene with its instruction closed. The run replays identically, and a
// second launch on the same data folder skips the question and keeps what was bought.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/dump_lines.h"
#include "support/scratch_dir.h"

namespace {

const std::string kFirstLaunchFields =
    "Scene.name,Preferences.Coins,Preferences.Level,GameManager.CurrentLevel,GameManager.SessionStatus,"
    "Time.timeScale,/Canvas/ConsentDialog:GameObject.activeSelf,/Canvas/BuyButton:GameObject.activeSelf,"
    "/Garage:BusSelection.ownedVehicles,/Garage:BusSelection.vehcileNumber,/LevelManager:LevelManager.Current,"
    "/LevelManager:LevelManager.levelState,/LevelManager:LevelManager.garageVehicle,"
    "/Dialogs/InstructionPanel:GameObject.activeSelf";

std::string Script(const std::string& name) {
  return std::string(TRANSFORMER_SOURCE_CONTENT) + "/scenes/test/" + name;
}

ProcessResult Launch(const ScratchDir& data, const std::string& script, const std::string& seconds) {
  return RunProcess({GameBinary(), "--headless", "--data-dir", data.path().string(), "--input", Script(script),
                     "--seconds", seconds, "--dump-every", "30", "--dump", kFirstLaunchFields});
}

// The scenes in the order the run passed through them.
std::vector<std::string> ScenesInOrder(const std::vector<nlohmann::json>& dumps) {
  std::vector<std::string> scenes;
  for (const nlohmann::json& d : dumps)
    if (scenes.empty() || scenes.back() != d["Scene.name"]) scenes.push_back(d["Scene.name"]);
  return scenes;
}

const nlohmann::json& FirstIn(const std::vector<nlohmann::json>& dumps, const std::string& scene) {
  for (const nlohmann::json& d : dumps)
    if (d["Scene.name"] == scene) return d;
  throw std::runtime_error("the run never reached " + scene);
}

const nlohmann::json& LastIn(const std::vector<nlohmann::json>& dumps, const std::string& scene) {
  for (auto d = dumps.rbegin(); d != dumps.rend(); ++d)
    if ((*d)["Scene.name"] == scene) return *d;
  throw std::runtime_error("the run never reached " + scene);
}

TEST(FirstLaunch, ClicksLeadFromTheConsentQuestionIntoLevelOneAndASecondLaunchKeepsThePurchase) {
  const ScratchDir data;
  const ProcessResult first = Launch(data, "way_in.input.json", "18");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(ErrorsBesidesDumps(first.err), "") << "every click reached its button";
  const std::vector<nlohmann::json> dumps = DumpLines(first.out);
  ASSERT_EQ(dumps.size(), 36u) << first.out;
  EXPECT_EQ(ScenesInOrder(dumps),
            (std::vector<std::string>{"Tap_to_play", "MainMenu", "BusSelection", "LevelSelect", "GamePlay"}));

  // The loading screen waits on the question; a fresh player has no coins yet.
  EXPECT_EQ(dumps[0]["Scene.name"], "Tap_to_play");
  EXPECT_EQ(dumps[0]["/Canvas/ConsentDialog:GameObject.activeSelf"], true);
  EXPECT_EQ(dumps[0]["Preferences.Coins"], 0);
  EXPECT_EQ(LastIn(dumps, "Tap_to_play")["/Canvas/ConsentDialog:GameObject.activeSelf"], false);

  // The garage: the starting balance with vehicle 1; paged to vehicle 2, bought for 1500, selected.
  const nlohmann::json& garageIn = FirstIn(dumps, "BusSelection");
  EXPECT_EQ(garageIn["Preferences.Coins"], 5000);
  EXPECT_EQ(garageIn["/Garage:BusSelection.ownedVehicles"], nlohmann::json({1, 0, 0, 0}));
  const nlohmann::json& garageOut = LastIn(dumps, "BusSelection");
  EXPECT_EQ(garageOut["Preferences.Coins"], 3500);
  EXPECT_EQ(garageOut["/Garage:BusSelection.ownedVehicles"], nlohmann::json({1, 1, 0, 0}));
  EXPECT_EQ(garageOut["/Garage:BusSelection.vehcileNumber"], 2);
  EXPECT_EQ(garageOut["/Canvas/BuyButton:GameObject.activeSelf"], false);

  // Level select took level 1 for this session.
  EXPECT_EQ(FirstIn(dumps, "LevelSelect")["GameManager.SessionStatus"], 0);
  EXPECT_EQ(LastIn(dumps, "LevelSelect")["GameManager.CurrentLevel"], 1);
  EXPECT_EQ(LastIn(dumps, "LevelSelect")["GameManager.SessionStatus"], 1);

  // Level 1 runs: its instruction was closed by a click and the clock runs; the garage's choice
  // came along.
  const nlohmann::json& level = dumps.back();
  EXPECT_EQ(level["Scene.name"], "GamePlay");
  EXPECT_EQ(level["/LevelManager:LevelManager.Current"], 1);
  EXPECT_EQ(FirstIn(dumps, "GamePlay")["/LevelManager:LevelManager.levelState"], "CutScene");
  EXPECT_EQ(level["/LevelManager:LevelManager.levelState"], "Playing");
  EXPECT_EQ(level["/LevelManager:LevelManager.garageVehicle"], 2);
  EXPECT_EQ(level["/Dialogs/InstructionPanel:GameObject.activeSelf"], false);
  EXPECT_EQ(level["Time.timeScale"], 1.0);
  EXPECT_EQ(level["Preferences.Coins"], 3500);
  EXPECT_EQ(level["Preferences.Level"], 1);

  // The same clicks on a fresh data folder replay frame for frame.
  const ScratchDir fresh;
  const ProcessResult replay = Launch(fresh, "way_in.input.json", "18");
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  EXPECT_EQ(replay.out, first.out) << "a second first launch differs from the first";

  // The second launch: straight to loading, and vehicle 2 is owned, shown without a buy button
  // and selected without paying again.
  const ProcessResult again = Launch(data, "way_in_again.input.json", "6");
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(ErrorsBesidesDumps(again.err), "") << "every click reached its button";
  const std::vector<nlohmann::json> second = DumpLines(again.out);
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second[0]["Scene.name"], "Tap_to_play");
  EXPECT_EQ(second[0]["/Canvas/ConsentDialog:GameObject.activeSelf"], false);
  EXPECT_EQ(ScenesInOrder(second), (std::vector<std::string>{"Tap_to_play", "MainMenu", "BusSelection", "LevelSelect"}));
  const nlohmann::json& garage = LastIn(second, "BusSelection");
  EXPECT_EQ(garage["Preferences.Coins"], 3500) << "no second starting balance";
  EXPECT_EQ(garage["/Garage:BusSelection.ownedVehicles"], nlohmann::json({1, 1, 0, 0}));
  EXPECT_EQ(garage["/Garage:BusSelection.vehcileNumber"], 2);
  EXPECT_EQ(garage["/Canvas/BuyButton:GameObject.activeSelf"], false);
  EXPECT_EQ(LastIn(second, "LevelSelect")["Preferences.Coins"], 3500);
}

}  // namespace
