// Reports that arrive before play starts (an enemy that dies in the intro, a quest whose
// objective is already met, a death during the cut-scene or under the opening instruction) do
// not decide the level: they are held and counted the moment the player closes the opening
// instruction, and the objective count never goes below 0.

#include <gtest/gtest.h>

#include <functional>

#include "level/level_fixture.h"

namespace {

using EarlyReports = LevelTest;

struct EarlyReport {
  const char* name;
  std::function<void(LevelManager&)> report;
  bool loss;
};

const EarlyReport kEarlyReports[] = {
    {"an objective report", [](LevelManager& level) { level.ReportObjective(); }, false},
    {"a part lowering Objectives itself",
     [](LevelManager& level) {
       --level.Objectives;
       level.OnLevelCheck();
     },
     false},
    {"level_Complete", [](LevelManager& level) { level.level_Complete(); }, false},
    {"a loss", [](LevelManager& level) { level.level_Failed(); }, true},
};

TEST_F(EarlyReports, AReportDuringTheIntroIsHeldAndDecidesOncePlayStarts) {
  for (const EarlyReport& c : kEarlyReports) {
    SCOPED_TRACE(c.name);
    TearDownScene();
    MakeLevelManager({{.objective = 1, .cutSceneSeconds = 1}, {}});
    Seconds(0.5f);
    c.report(*level);
    EXPECT_FALSE(level->isGameEnd);
    EXPECT_GE(level->Objectives, 0);
    EXPECT_EQ(level->levelState, LevelState::CutScene);

    // The intro runs out and the instruction comes up as usual.
    PlayUntilInstruction();
    EXPECT_TRUE(instructionPanel->activeSelf());
    EXPECT_EQ(level->Objectives, 1);
    EXPECT_FALSE(level->isGameEnd);

    // Closing it starts play, and the held report counts then.
    level->HideInstruction();
    EXPECT_TRUE(level->isGameEnd);
    EXPECT_EQ(level->levelState, LevelState::Ending);
    EXPECT_EQ(level->Objectives, c.loss ? 1 : 0);
    Seconds(2);
    EXPECT_EQ(level->levelState, c.loss ? LevelState::Lost : LevelState::Won);
    EXPECT_EQ(levelComplete->activeSelf(), !c.loss);
    EXPECT_EQ(levelFailed->activeSelf(), c.loss);
  }
}

TEST_F(EarlyReports, AReportUnderTheOpeningInstructionIsHeldToo) {
  for (const EarlyReport& c : kEarlyReports) {
    SCOPED_TRACE(c.name);
    TearDownScene();
    MakeLevelManager({{.objective = 1}, {}});
    PlayUntilInstruction();
    c.report(*level);
    Tick(5);
    EXPECT_FALSE(level->isGameEnd);
    EXPECT_EQ(level->levelState, LevelState::Instruction);
    level->HideInstruction();
    EXPECT_TRUE(level->isGameEnd);
    Seconds(2);
    EXPECT_EQ(level->levelState, c.loss ? LevelState::Lost : LevelState::Won);
  }
}

TEST_F(EarlyReports, HeldReportsCountOneEachAndNeverBelowZero) {
  struct Case {
    const char* name;
    int objective;
    int earlyReports;
    int leftWhenPlayStarts;
    bool won;
  };
  const Case cases[] = {
      {"one of two", 2, 1, 1, false},
      {"two of two", 2, 2, 0, true},
      {"three enemies for one objective", 1, 3, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDownScene();
    MakeLevelManager({{.objective = c.objective}, {}});
    Tick();
    for (int i = 0; i < c.earlyReports; ++i) ReportObjective();
    EXPECT_EQ(level->Objectives, 0);  // nothing is counted against the level yet
    PlayUntilInstruction();
    level->HideInstruction();
    EXPECT_EQ(level->Objectives, c.leftWhenPlayStarts);
    EXPECT_EQ(level->isGameEnd, c.won);
  }
}

TEST_F(EarlyReports, ReportsAfterTheDecisionLeaveTheCountAtZero) {
  MakeLevelManager({{.objective = 1}, {}});
  StartPlaying();
  ReportObjective();
  ReportObjective();  // a second enemy dies in the same frame
  --level->Objectives;
  level->OnLevelCheck();
  EXPECT_EQ(level->Objectives, 0);
}

TEST_F(EarlyReports, ALaterInstructionDoesNotHoldReports) {
  MakeLevelManager({{.objective = 2}, {}});
  StartPlaying();
  level->ShowInstruction("The depot is yours: hold it!");
  ReportObjective();
  EXPECT_EQ(level->Objectives, 1);
  ReportObjective();
  EXPECT_TRUE(level->isGameEnd);
}

}  // namespace
