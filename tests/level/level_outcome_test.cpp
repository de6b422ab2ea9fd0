// Deciding a level once: the level check and its latch, the result dialog two seconds later,
// the saved level raised for a win of the highest unlocked level, the sound silenced.

#include <gtest/gtest.h>

#include "level/level_fixture.h"

namespace {

using LevelOutcome = LevelTest;

TEST_F(LevelOutcome, EachCheckLogsTheObjectivesLeftAndOnlyTheLastReportWins) {
  // The second level keeps level 1 from being the last one, so the win shows LevelComplete and not
  // FinalComplete.
  MakeLevelManager({{.objective = 2}, {}});
  StartPlaying();
  LogCapture log;
  ReportObjective();
  EXPECT_EQ(log.Count("Obj : 1"), 1);
  EXPECT_FALSE(level->isGameEnd);
  ReportObjective();
  EXPECT_EQ(log.Count("Obj : 0"), 1);
  EXPECT_TRUE(level->isGameEnd);
  EXPECT_EQ(level->levelState, LevelState::Ending);

  // 99 frames after the decision the game still runs at normal speed; the 100th completes the two
  // seconds, shows the dialog and stops time.
  Seconds(1.98f);
  EXPECT_FALSE(levelComplete->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  Seconds(0.02f);
  EXPECT_TRUE(levelComplete->activeSelf());
  EXPECT_FALSE(finalComplete->activeSelf());
  EXPECT_FALSE(levelFailed->activeSelf());
  EXPECT_EQ(level->levelState, LevelState::Won);
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(LevelOutcome, ALevelWithNoObjectivesIsWonAtTheFirstCheck) {
  MakeLevelManager({{.objective = 0}, {}});
  StartPlaying();
  // Nothing is reported here: the count is already 0, so the check alone decides the win.
  level->OnLevelCheck();
  EXPECT_TRUE(level->isGameEnd);
  Seconds(2);
  EXPECT_TRUE(levelComplete->activeSelf());
}

TEST_F(LevelOutcome, AfterTheDecisionLaterReportsDoNothing) {
  MakeLevelManager({{.objective = 1}, {}});
  StartPlaying();
  ReportObjective();
  LogCapture log;
  ReportObjective();
  level->OnLevelCheck();
  // Not even the "Obj :" line appears, so a decided level turns the check away before it logs.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(resultSound->oneShotCount(), 1u);  // one result sound
}

// Whatever arrives during the two seconds before the dialog, the first decision is the one shown.
TEST_F(LevelOutcome, TheFirstDecisionHoldsThroughTheWait) {
  // winFirst picks which outcome is reported first, the other one following; `won` is the outcome
  // that must be shown.
  struct Case {
    const char* name;
    bool winFirst;
    float secondReportAfter;  // seconds after the first report
    bool won;
  };
  const Case cases[] = {
      {"a loss in the frame of the win", true, 0, true},
      {"the player dies a second after the win", true, 1, true},
      {"a loss just before the win dialog", true, 1.96f, true},
      {"a win report in the frame of the loss", false, 0, false},
      {"a win report a second after the loss", false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDownScene();
    // TearDownScene leaves the saved progress alone. Without these two resets, the level 2 saved
    // by a winning case would still be there when a losing case expects 1.
    Preferences::Reset();
    engine.store().DeleteAll();
    MakeLevelManager({{.objective = 1}, {}});
    StartPlaying();
    if (c.winFirst) ReportObjective();
    else ReportLoss();
    // The longest wait, 1.96 s, is 98 frames, which puts the second report two frames before the
    // dialog.
    Seconds(c.secondReportAfter);
    // ReportLoss also sets GameStatus to "Loose" after the win, so the dialog has to follow the
    // stored decision and not whatever the status says when the wait ends.
    if (c.winFirst) ReportLoss();
    else level->level_Complete();
    EXPECT_EQ(resultSound->oneShotCount(), 1u);  // one result sound, the first one
    // Counted from the second report, so the dialog is due in each case even if that report came
    // in the same frame as the first.
    Seconds(2);
    EXPECT_EQ(levelComplete->activeSelf(), c.won);
    EXPECT_EQ(levelFailed->activeSelf(), !c.won);
    EXPECT_EQ(level->levelState, c.won ? LevelState::Won : LevelState::Lost);
    EXPECT_EQ(Preferences::Instance().Level(), c.won ? 2 : 1);  // only the win is saved
  }
}

TEST_F(LevelOutcome, ALossShowsTheLossDialog) {
  MakeLevelManager({{.objective = 3}, {}});
  StartPlaying();
  // Three objectives are still open: a direct failure does not depend on the count, and it sets
  // the loss flag at once while the dialog keeps its two-second wait.
  level->level_Failed();
  EXPECT_TRUE(GameManager::Instance().IsLoose());
  Seconds(2);
  EXPECT_TRUE(levelFailed->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(LevelOutcome, LevelCompleteWinsWhateverIsLeft) {
  MakeLevelManager({{.objective = 5}, {}});
  StartPlaying();
  level->level_Complete();
  // The remaining count drops from 5 to 0 in the call itself, without five reports.
  EXPECT_EQ(level->Objectives, 0);
  Seconds(2);
  EXPECT_TRUE(levelComplete->activeSelf());
}

TEST_F(LevelOutcome, AWinRaisesTheSavedLevelOnlyFromTheHighestUnlockedOne) {
  struct Case {
    const char* name;
    int saved;
    int played;
    int afterWin;
    bool finalDialog;
  };
  // There are three levels. Saved 2 and played 2 gives 3; saved 3 and played 1 stays 3, since a
  // replay must not lower or raise progress; saved 3 and played 3 stays 3, as there is no fourth
  // level to unlock, and shows the final dialog.
  const Case cases[] = {
      {"highest unlocked", 2, 2, 3, false},
      {"replaying an older level", 3, 1, 3, false},
      {"the last level", 3, 3, 3, true},
      {"the first level on a first launch", 1, 1, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDownScene();
    Preferences::Reset();
    engine.store().DeleteAll();
    // Written after Preferences::Reset, so the preferences of this case start from the stored
    // number.
    engine.store().SetInt("level", c.saved);
    GameManager::Instance().SessionStatus = 1;
    GameManager::Instance().CurrentLevel = c.played;
    MakeLevelManager({{}, {}, {}});
    StartPlaying();
    ReportObjective();
    EXPECT_EQ(Preferences::Instance().Level(), c.saved);  // saved only when the dialog shows
    Seconds(2);
    EXPECT_EQ(Preferences::Instance().Level(), c.afterWin);
    // Checks the store as well as the value in memory, so the raised level has really been
    // written.
    EXPECT_EQ(engine.store().GetInt("level", 0), c.afterWin);
    EXPECT_EQ(finalComplete->activeSelf(), c.finalDialog);
    EXPECT_EQ(levelComplete->activeSelf(), !c.finalDialog);
  }
}

TEST_F(LevelOutcome, TheEndSilencesEverySoundButTheResult) {
  MakeLevelManager({{.objective = 1}, {}});
  auto* engineSound = Make("Engine")->AddComponent<AudioSource>();
  auto* alreadyOff = Make("Radio")->AddComponent<AudioSource>();
  // A source that is off before the end must stay out of the list of sources the manager silences.
  alreadyOff->SetEnabled(false);
  StartPlaying();
  ReportObjective();
  // The music is silenced by deactivating its object, the engine sound by disabling the component.
  // Neither the music nor the inactive countdown is among the two sources counted below.
  EXPECT_FALSE(music->gameObject()->activeSelf());
  EXPECT_FALSE(engineSound->enabled());
  EXPECT_TRUE(resultSound->enabled());
  EXPECT_EQ(resultSound->oneShotCount(), 1u);
  EXPECT_EQ(level->allAudioSource.size(), 2u);  // the engine sound and the result source; not the one already off
}

}  // namespace
