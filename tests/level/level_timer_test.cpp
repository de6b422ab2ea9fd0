// The countdown of a timed level: "mm:ss" once a second of play, red with the countdown sound in
// the last 15 seconds, lost at 00:00 with objectives left, stopped once the objectives are done.

#include <gtest/gtest.h>

#include "level/level_fixture.h"

namespace {

using LevelTimer = LevelTest;

TEST_F(LevelTimer, OnlyATimedLevelShowsTheTimer) {
  MakeLevelManager({{.timed = false}});
  StartPlaying();
  EXPECT_FALSE(level->Game_Elements.Timer->activeSelf());
  EXPECT_FALSE(level->isTimerEnabled);
  Seconds(5);
  // The text stays as empty as the fixture made it, so an untimed level never writes to it in
  // these five seconds.
  EXPECT_EQ(timerText->text, "");
}

TEST_F(LevelTimer, TheTextCountsWholeSecondsOfPlayAsMinutesAndSeconds) {
  // `played` is seconds of play, counted from the moment the instruction is closed.
  struct Case {
    float levelTime;
    float played;
    const char* text;
  };
  // After 0.98 s the text still reads 01:30, because it changes on whole seconds. Minutes are not
  // carried into hours: 7201 s less 1 is 7200 s, shown as 120:00.
  const Case cases[] = {
      {90, 0, "01:30"},    {90, 0.98f, "01:30"}, {90, 1, "01:29"},  {90, 30, "01:00"},
      {90, 31, "00:59"},   {600, 1, "09:59"},    {6000, 1, "99:59"}, {7201, 1, "120:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.levelTime) + " s level after " + std::to_string(c.played) + " s");
    TearDownScene();
    // The cut-scene ends on a half second, so the texts match only if the seconds are counted from
    // the start of play and not from the start of the level.
    MakeLevelManager({{.timed = true, .levelTime = c.levelTime, .cutSceneSeconds = 1.5f}});
    StartPlaying();
    Seconds(c.played);
    EXPECT_EQ(timerText->text, c.text);
  }
}

TEST_F(LevelTimer, TheLastFifteenSecondsAreRedWithTheCountdownSound) {
  MakeLevelManager({{.timed = true, .levelTime = 20}});
  StartPlaying();
  const Color normal = timerText->color;
  Seconds(4);  // 16 left
  EXPECT_EQ(timerText->text, "00:16");
  EXPECT_EQ(timerText->color, normal);
  EXPECT_FALSE(countdown->activeSelf());
  // The limit is inclusive: at 16 nothing has changed, at exactly 15 the colour and the sound are
  // on.
  Seconds(1);  // 15 left
  EXPECT_EQ(timerText->text, "00:15");
  EXPECT_EQ(timerText->color, Color::red());
  EXPECT_TRUE(countdown->activeSelf());
}

TEST_F(LevelTimer, ReachingZeroWithObjectivesLeftLosesTheLevel) {
  MakeLevelManager({{.objective = 2, .timed = true, .levelTime = 5}});
  StartPlaying();
  // 249 frames hold four whole seconds, so 5 - 4 leaves 00:01. One more frame completes the fifth
  // second, and the loss is decided in that same frame.
  Seconds(4.98f);
  EXPECT_FALSE(GameManager::Instance().IsLoose());
  EXPECT_EQ(timerText->text, "00:01");
  Seconds(0.02f);
  EXPECT_EQ(timerText->text, "00:00");
  EXPECT_TRUE(GameManager::Instance().IsLoose());
  EXPECT_TRUE(level->isGameEnd);
  // The countdown sound is off as soon as the level is lost, two seconds ahead of the dialog.
  EXPECT_FALSE(countdown->activeSelf());

  Seconds(2);
  EXPECT_TRUE(levelFailed->activeSelf());
  EXPECT_FALSE(levelComplete->activeSelf());
  EXPECT_EQ(level->levelState, LevelState::Lost);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(level->LevelTime, 0);  // never below zero
}

TEST_F(LevelTimer, TheCountdownStopsOnceTheObjectivesAreDone) {
  MakeLevelManager({{.objective = 1, .timed = true, .levelTime = 30}});
  StartPlaying();
  Seconds(10);
  ReportObjective();
  // Ten seconds of 30 leave 20. A countdown still running would have reached 19 within this second
  // and a half.
  Seconds(1.5f);
  EXPECT_EQ(level->LevelTime, 20);
  EXPECT_EQ(timerText->text, "00:20");
  Seconds(1);
  // Either dialog counts as a win here; this test is about the clock, not about which level is the
  // last.
  EXPECT_TRUE(levelComplete->activeSelf() || finalComplete->activeSelf());
  EXPECT_FALSE(GameManager::Instance().IsLoose());
}

TEST_F(LevelTimer, ThePausedGameStopsTheCountdown) {
  MakeLevelManager({{.timed = true, .levelTime = 60}});
  StartPlaying();
  Seconds(3);
  level->PauseGame();
  // 60 - 3 is 57, and twenty seconds of paused frames take nothing from it. After ResumeGame one
  // second of play gives 56.
  Seconds(20);
  EXPECT_EQ(timerText->text, "00:57");
  level->ResumeGame();
  Seconds(1);
  EXPECT_EQ(timerText->text, "00:56");
}

TEST_F(LevelTimer, ATimedLevelWithoutTimeIsReportedAndLostAtItsFirstSecond) {
  LogCapture log;
  // The missing time is reported while the manager is built, yet the level still starts; the loss
  // comes with the first counted second.
  MakeLevelManager({{.timed = true, .levelTime = 0}});
  EXPECT_TRUE(log.ContainsError("level 1 is timed but its LevelTime is"));
  StartPlaying();
  Seconds(1);
  EXPECT_TRUE(GameManager::Instance().IsLoose());
  EXPECT_EQ(timerText->text, "00:00");
}

TEST_F(LevelTimer, APartSecondIsRoundedUpWithAnError) {
  LogCapture log;
  MakeLevelManager({{.timed = true, .levelTime = 2.5f}});
  EXPECT_TRUE(log.ContainsError("has a LevelTime of 2.5"));
  StartPlaying();
  // 2.5 is raised to 3 before play begins, so the player gets three full seconds and the loss
  // falls on the third.
  EXPECT_EQ(timerText->text, "00:03");
  Seconds(3);
  EXPECT_TRUE(GameManager::Instance().IsLoose());
}

}  // namespace
