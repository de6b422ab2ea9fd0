// The real gameplay scene played from start to end: the training level won through its hints,
// the timed level lost to its clock, revived and won, and the game binary playing level 1 from
// an input script with its saved level raised. Also events in awkward order: a death just after
// the win, a quest met during the intro, the HUD behind a result dialog, Next pressed twice, the
// timer right after a revive.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "core/game_manager.h"
#include "core/preferences.h"
#include "level/level_manager.h"
#include "platform/app/application.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/world.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/ads_service.h"
#include "platform/services/leaderboard_service.h"
#include "platform/time/time.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_tree.h"
#include "quests/quest.h"
#include "quests/quest_objective.h"
#include "support/child_process.h"
#include "support/dump_lines.h"
#include "support/scratch_dir.h"
#include "integration/gameplay_scene.h"

namespace fs = std::filesystem;

namespace {

int SavedLevel(const fs::path& dataDir) {
  auto store = KeyValueStore::Open(dataDir);
  return store ? store->GetInt("level", -1) : -1;
}

// --- in this process, with the game's services ---

TEST_F(GamePlayScene, TheTrainingLevelIsWonThroughItsHints) {
  Load(1);
  Seconds(0.5f);
  // The cut-scene: its rig at level 1's viewpoint, the gameplay camera and canvases off.
  EXPECT_EQ(level->levelState, LevelState::CutScene);
  EXPECT_TRUE(Active("/IntroCutScene"));
  EXPECT_EQ(At("/IntroCutScene/CameraRig")->transform()->position(), (Vector3{-6, 4, -8}));
  EXPECT_FALSE(Active("/CameraRig"));
  EXPECT_FALSE(Get<Canvas>("/HUD")->enabled());
  EXPECT_FALSE(Active("/Player"));

  Seconds(2);
  EXPECT_EQ(level->levelState, LevelState::Instruction);
  EXPECT_TRUE(Active("/Dialogs/InstructionPanel"));
  EXPECT_EQ(Get<Text>("/Dialogs/InstructionPanel/InstructionText")->text, "Training: read each hint and press Got it.");
  EXPECT_TRUE(Active("/Player"));
  EXPECT_TRUE(Active("/Levels/Level1"));
  EXPECT_FALSE(Active("/IntroCutScene"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FALSE(Active("/HUD/Timer"));
  EXPECT_TRUE(Active("/Quests/Training/ReadTheHints"));  // the level's quest, never started

  Click("/Dialogs/InstructionPanel/OkButton");
  EXPECT_EQ(level->levelState, LevelState::Playing);
  EXPECT_TRUE(Active("/Dialogs/TutorialPanel/Message1"));
  Click("/Dialogs/TutorialPanel/Message1/OkButton");
  Seconds(3);
  EXPECT_TRUE(Active("/Dialogs/TutorialPanel/Message2"));
  Click("/Dialogs/TutorialPanel/Message2/OkButton");
  Seconds(3);
  EXPECT_EQ(level->levelState, LevelState::Ending);
  EXPECT_FALSE(Active("/Audio/Music"));
  Seconds(2);
  EXPECT_EQ(level->levelState, LevelState::Won);
  EXPECT_TRUE(Active("/Dialogs/LevelComplete"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(SavedLevel(data.path()), 2);

  // Its leaderboard button shows the board (the score is 0 until something raises it).
  Click("/Dialogs/LevelComplete/ScoreButton");
  Click("/Dialogs/LevelComplete/LeaderBoardButton");
  EXPECT_TRUE(Active("/Dialogs/LeaderBoard"));
  EXPECT_EQ(Get<Text>("/Dialogs/LeaderBoard/Row1")->text, "1. You  0");
}

TEST_F(GamePlayScene, TheTimedLevelIsLostToTheClockRevivedAndWon) {
  Load(2);
  Seconds(2.5f);
  Click("/Dialogs/InstructionPanel/OkButton");
  EXPECT_TRUE(Active("/HUD/Timer"));
  EXPECT_EQ(Get<Text>("/HUD/Timer/TimerText")->text, "00:20");

  // The first objective done: the second is announced and the game waits for the player.
  auto* reach = Get<QuestObjective>("/Quests/Depot/ReachTheDepot");
  ASSERT_TRUE(reach);
  reach->isComplete = true;
  Seconds(0.04f);
  EXPECT_EQ(Get<Text>("/Dialogs/InstructionPanel/InstructionText")->text, "The depot is yours: hold it!");
  EXPECT_EQ(Get<Text>("/HUD/ObjectiveText")->text, "Hold the depot");
  Click("/Dialogs/InstructionPanel/OkButton");

  Seconds(20);  // the countdown runs out, then the result shows 2 s later
  EXPECT_EQ(Get<Text>("/HUD/Timer/TimerText")->text, "00:00");
  EXPECT_EQ(level->levelState, LevelState::Ending);
  Seconds(2);
  EXPECT_EQ(level->levelState, LevelState::Lost);
  EXPECT_TRUE(Active("/Dialogs/LevelFailed"));

  Click("/Dialogs/LevelFailed/ReviveButton");
  Seconds(1.1f);
  EXPECT_EQ(level->levelState, LevelState::Playing);
  EXPECT_FALSE(Active("/Dialogs/LevelFailed"));
  EXPECT_TRUE(Active("/Audio/Music"));
  Seconds(5);
  EXPECT_EQ(Get<Text>("/HUD/Timer/TimerText")->text, "01:55");

  Get<QuestObjective>("/Quests/Depot/HoldTheDepot")->isComplete = true;
  Seconds(2.1f);
  EXPECT_EQ(Get<Text>("/HUD/ObjectiveText")->text, "Succssess");
  EXPECT_EQ(level->levelState, LevelState::Won);
  EXPECT_TRUE(Active("/Dialogs/FinalComplete"));  // level 2 is the last
  EXPECT_EQ(Preferences::Instance().Level(), 1);  // level 2 was not the highest unlocked one
}

// --- the level flow under any order of events, in the real scene ---

class GamePlayFlow : public GamePlayScene {
 protected:
  /// Level 1 from its intro through its two hints to the moment its win is decided.
  void WinTheTrainingLevel() {
    Load(1);
    Seconds(2.5f);
    Click("/Dialogs/InstructionPanel/OkButton");
    Click("/Dialogs/TutorialPanel/Message1/OkButton");
    Seconds(3);
    Click("/Dialogs/TutorialPanel/Message2/OkButton");
    Seconds(3);
    ASSERT_EQ(level->levelState, LevelState::Ending);
  }
  /// The path of what a pointer at the centre of `path` would press ("" for nothing).
  static std::string TopAt(const std::string& path) {
    const std::vector<UiElement> ui = CollectUiElements();
    const GameObject* object = At(path);
    const auto drawn = std::find_if(ui.begin(), ui.end(), [&](const UiElement& e) { return e.object == object; });
    if (drawn == ui.end()) return "(" + path + " is not drawn)";
    const UiElement* top = HitTest(ui, drawn->rect.center());
    return top ? top->object->path() : "";
  }
  /// True when the pointer at `path`'s centre reaches `path` itself or one of its children (a label).
  static bool Reaches(const std::string& path) { return TopAt(path).starts_with(path); }
};

TEST_F(GamePlayFlow, ADeathJustAfterTheWinLeavesItAWin) {
  WinTheTrainingLevel();
  Seconds(1);
  level->level_Failed();  // what the dying robot reports
  Seconds(1.02f);
  EXPECT_EQ(level->levelState, LevelState::Won);
  EXPECT_TRUE(Active("/Dialogs/LevelComplete"));
  EXPECT_FALSE(Active("/Dialogs/LevelFailed"));
  EXPECT_EQ(SavedLevel(data.path()), 2);
}

TEST_F(GamePlayFlow, AQuestMetDuringTheIntroWinsOnceThePlayerClosesTheInstruction) {
  Load(1);
  auto* quest = Get<QuestSystem::Quest>("/Quests/Training");
  ASSERT_TRUE(quest);
  quest->startQuest = true;
  Get<QuestObjective>("/Quests/Training/ReadTheHints")->isComplete = true;
  Seconds(1);
  EXPECT_EQ(level->levelState, LevelState::CutScene);
  EXPECT_EQ(level->Objectives, 0);
  EXPECT_FALSE(quest->QuestInfo().QuestCompleted());  // the quest waits for play to start
  Seconds(1.5f);
  ASSERT_EQ(level->levelState, LevelState::Instruction);
  EXPECT_TRUE(Active("/Dialogs/InstructionPanel"));
  EXPECT_EQ(level->Objectives, 1);
  Click("/Dialogs/InstructionPanel/OkButton");
  EXPECT_EQ(level->levelState, LevelState::Ending);
  EXPECT_EQ(level->Objectives, 0);
  EXPECT_EQ(Get<Text>("/HUD/ObjectiveText")->text, "Succssess");
  Seconds(2);
  EXPECT_EQ(level->levelState, LevelState::Won);
  EXPECT_TRUE(Active("/Dialogs/LevelComplete"));
}

TEST_F(GamePlayFlow, TheResultDialogCoversTheHudAndItsResumeDoesNothing) {
  WinTheTrainingLevel();
  EXPECT_TRUE(Reaches("/HUD/ResumeButton"));  // nothing covers it yet
  Seconds(2);
  ASSERT_TRUE(Active("/Dialogs/LevelComplete"));
  for (const char* hud : {"/HUD/ResumeButton", "/HUD/PauseButton", "/HUD/ObjectiveText"})
    EXPECT_EQ(TopAt(hud), "/Dialogs/LevelComplete") << hud;
  for (const char* own : {"/Dialogs/LevelComplete/NextButton", "/Dialogs/LevelComplete/LeaderBoardButton"})
    EXPECT_TRUE(Reaches(own)) << own << " is covered by " << TopAt(own);

  Click("/HUD/ResumeButton");  // the HUD's button pressed by its binding, covered or not
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Click("/Dialogs/LevelComplete/LeaderBoardButton");
  ASSERT_TRUE(Active("/Dialogs/LeaderBoard"));
  EXPECT_TRUE(Reaches("/Dialogs/LeaderBoard/CloseButton")) << TopAt("/Dialogs/LeaderBoard/CloseButton");
  Click("/Dialogs/LeaderBoard/CloseButton");
  EXPECT_FALSE(Active("/Dialogs/LeaderBoard"));
}

TEST_F(GamePlayFlow, TheLossAndFinalDialogsCoverTheHudToo) {
  Load(2);
  Seconds(2.5f);
  Click("/Dialogs/InstructionPanel/OkButton");
  level->level_Failed();
  Seconds(2.04f);
  ASSERT_TRUE(Active("/Dialogs/LevelFailed"));
  EXPECT_EQ(TopAt("/HUD/ResumeButton"), "/Dialogs/LevelFailed");
  EXPECT_TRUE(Reaches("/Dialogs/LevelFailed/ReviveButton"));
  Click("/Dialogs/LevelFailed/ReviveButton");
  Seconds(1.1f);
  ASSERT_EQ(level->levelState, LevelState::Playing);
  level->level_Complete();
  Seconds(2.04f);
  ASSERT_TRUE(Active("/Dialogs/FinalComplete"));
  EXPECT_EQ(TopAt("/HUD/ResumeButton"), "/Dialogs/FinalComplete");
  EXPECT_TRUE(Reaches("/Dialogs/FinalComplete/LeaderBoardButton"));
}

TEST_F(GamePlayFlow, NextPressedTwiceGoesOneLevelOn) {
  WinTheTrainingLevel();
  Seconds(2);
  Click("/Dialogs/LevelComplete/NextButton");
  Seconds(1);
  Click("/Dialogs/LevelComplete/NextButton");
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
  Seconds(6.1f);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "BusSelection");
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
}

TEST_F(GamePlayFlow, TheRevivedTimerShowsItsTimeAtOnce) {
  Load(2);
  Seconds(2.5f);
  Click("/Dialogs/InstructionPanel/OkButton");
  Seconds(23);
  ASSERT_EQ(level->levelState, LevelState::Lost);
  Click("/Dialogs/LevelFailed/ReviveButton");
  for (int frame = 0; frame < 100 && level->levelState == LevelState::Lost; ++frame) Seconds(0.02f);
  ASSERT_EQ(level->levelState, LevelState::Playing);
  EXPECT_EQ(Get<Text>("/HUD/Timer/TimerText")->text, "02:00");
}

// --- the game binary ---

std::string WriteScript(const fs::path& folder) {
  const fs::path file = folder / "level1_win.json";
  std::ofstream(file) << R"({ "events": [
    { "t": 3.0, "click": "/Dialogs/InstructionPanel/OkButton" },
    { "t": 4.0, "click": "/Dialogs/TutorialPanel/Message1/OkButton" },
    { "t": 8.0, "click": "/Dialogs/TutorialPanel/Message2/OkButton" } ] })";
  return file.string();
}

ProcessResult PlayLevelOne(const fs::path& dataDir, const std::string& script) {
  return RunProcess({GameBinary(), "--headless", "--scene", "GamePlay", "--level", "1", "--input", script,
                     "--seconds", "15", "--data-dir", dataDir.string(), "--log-level", "info", "--dump-every", "30", "--dump",
                     "/LevelManager:LevelManager.levelState,/LevelManager:LevelManager.Objectives,"
                     "/Levels/Level1/Tutorial:GameTutorial.x"});
}

TEST(GameBinary, PlaysLevelOneFromAScriptToTheWinAndSavesTheNextLevel) {
  ScratchDir data;
  const std::string script = WriteScript(data.path());
  const ProcessResult r = PlayLevelOne(data.path() / "save", script);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<nlohmann::json> lines = DumpLines(r.out);
  ASSERT_GE(lines.size(), 20u);

  // The states the level went through, in order.
  std::vector<std::string> states;
  for (const nlohmann::json& line : lines) {
    const std::string state = line["/LevelManager:LevelManager.levelState"];
    if (states.empty() || states.back() != state) states.push_back(state);
  }
  EXPECT_EQ(states, (std::vector<std::string>{"CutScene", "Instruction", "Playing", "Ending", "Won"}));
  EXPECT_EQ(lines.back()["/LevelManager:LevelManager.Objectives"], 0);
  EXPECT_EQ(lines.back()["/Levels/Level1/Tutorial:GameTutorial.x"], 3);
  EXPECT_NE(r.err.find("Obj : 0"), std::string::npos) << r.err;
  EXPECT_EQ(SavedLevel(data.path() / "save"), 2);
}

TEST(GameBinary, TheSameScriptPlaysTheSameWayTwice) {
  ScratchDir data;
  const std::string script = WriteScript(data.path());
  const ProcessResult first = PlayLevelOne(data.path() / "first", script);
  const ProcessResult second = PlayLevelOne(data.path() / "second", script);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out, second.out);
}

}  // namespace
