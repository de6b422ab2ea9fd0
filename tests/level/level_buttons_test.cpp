// The gameplay scene's buttons: pause and resume (and their silence behind a result dialog),
// leaving after the 7-second wait (retry, next level to the garage, main menu; the first press
// only), and the leaderboard.

#include <gtest/gtest.h>

#include <functional>

#include "level/level_fixture.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/ads_service.h"
#include "platform/services/leaderboard_panel.h"
#include "platform/services/leaderboard_service.h"

namespace {

class LevelButtons : public LevelTest {
 protected:
  LevelButtons() { engine.AddSystem(ads); }
  ~LevelButtons() override { engine.RemoveSystem(ads); }

  /// The gameplay scene (build index 4) as the running scene, with a level manager in it.
  void LoadGamePlay(const std::vector<LevelSpec>& levels) {
    LoadErrors errors;
    ASSERT_TRUE(engine.scenes().LoadNow(4, errors)) << errors.ToString();
    MakeLevelManager(levels);
  }
  const Scene& Running() { return SceneManager::GetActiveScene(); }

  AdsService ads;
};

TEST_F(LevelButtons, PauseStopsGameTimeAndSoundAndResumeBringsThemBack) {
  MakeLevelManager({{}});
  StartPlaying();
  ads.ShowBanner(BannerPosition::Top);
  level->PauseGame();
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(AudioListener::pause());
  level->ResumeGame();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_FALSE(ads.banner().visible);
}

TEST_F(LevelButtons, TheLevelStartHidesTheBigBanner) {
  ads.ShowBanner(BannerPosition::Bottom);
  MakeLevelManager({{}});
  Tick();
  EXPECT_FALSE(ads.banner().visible);
}

TEST_F(LevelButtons, RetryReloadsThisSceneAfterTheWaitKeepingTheLevel) {
  GameManager::Instance().SessionStatus = 1;
  GameManager::Instance().CurrentLevel = 2;
  LoadGamePlay({{}, {}, {}});
  StartPlaying();
  ReportObjective();
  Seconds(2);
  ASSERT_EQ(Time::timeScale(), 0.0f);  // on the result dialog
  Ref<LevelManager> before = level;
  level->RetryLevel();
  EXPECT_TRUE(loadingScreen->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(level->levelState, LevelState::Leaving);
  Seconds(6.98f);
  EXPECT_TRUE(before);
  Seconds(0.04f);
  EXPECT_FALSE(before);  // the scene was replaced
  EXPECT_EQ(Running().buildIndex(), 4);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
  EXPECT_EQ(GameManager::Instance().SessionStatus, 1);
}

TEST_F(LevelButtons, NextLevelGoesToTheGarageWithTheLevelAdvanced) {
  LoadGamePlay({{}, {}});
  StartPlaying();
  level->NextLevel();
  EXPECT_TRUE(loadingScreen->activeSelf());
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
  EXPECT_EQ(GameManager::Instance().SessionStatus, 1);
  Seconds(7.04f);
  EXPECT_EQ(Running().name(), "BusSelection");
}

TEST_F(LevelButtons, NextLevelOnTheLastLevelDoesNothing) {
  GameManager::Instance().SessionStatus = 1;
  GameManager::Instance().CurrentLevel = 2;
  LoadGamePlay({{}, {}});
  StartPlaying();
  level->NextLevel();
  EXPECT_FALSE(loadingScreen->activeSelf());
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
  EXPECT_EQ(level->levelState, LevelState::Playing);
  Seconds(8);
  EXPECT_EQ(Running().name(), "GamePlay");
}

TEST_F(LevelButtons, MainMenuLoadsTheMenuAfterTheWait) {
  LoadGamePlay({{}});
  StartPlaying();
  level->PauseGame();
  level->MainMenu();
  EXPECT_TRUE(loadingScreen->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  Seconds(7.04f);
  EXPECT_EQ(Running().name(), "MainMenu");
}

// A result dialog is modal: the HUD's pause and resume do nothing from the decision on, nor while
// the level is being left, so the world behind the dialog stays paused.
TEST_F(LevelButtons, PauseAndResumeDoNothingOnceTheOutcomeIsDecided) {
  struct Case {
    const char* name;
    std::function<void()> reach;
    float timeScale;  // what the moment leaves it at
  };
  const Case cases[] = {
      {"during the wait for the dialog", [this] { ReportObjective(); }, 1},
      {"on the win dialog",
       [this] {
         ReportObjective();
         Seconds(2);
       },
       0},
      {"on the loss dialog",
       [this] {
         ReportLoss();
         Seconds(2);
       },
       0},
      {"while leaving", [this] { level->MainMenu(); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDownScene();
    LoadGamePlay({{}, {}});
    StartPlaying();
    c.reach();
    const LevelState state = level->levelState;
    ASSERT_EQ(Time::timeScale(), c.timeScale);
    level->ResumeGame();
    level->PauseGame();
    if (c.timeScale == 0) level->ResumeGame();
    EXPECT_EQ(Time::timeScale(), c.timeScale);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_EQ(level->levelState, state);
  }
}

// One press starts the 7-second wait; more presses of any of the three do nothing.
TEST_F(LevelButtons, OnlyTheFirstLeavingPressCounts) {
  // Presses as plain functions: GCC's dynamic-type check misreads calls through member pointers.
  using Press = void (*)(LevelManager&);
  const Press next = [](LevelManager& l) { l.NextLevel(); };
  const Press retry = [](LevelManager& l) { l.RetryLevel(); };
  const Press menu = [](LevelManager& l) { l.MainMenu(); };
  struct Case {
    const char* name;
    Press first;
    Press second;
    const char* scene;
  };
  const Case cases[] = {
      {"next twice", next, next, "BusSelection"},
      {"next, then retry", next, retry, "BusSelection"},
      {"retry, then next", retry, next, "GamePlay"},
      {"main menu, then next", menu, next, "MainMenu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDownScene();
    LoadGamePlay({{}, {}, {}});
    StartPlaying();
    ReportObjective();
    Seconds(2);
    c.first(*level);
    const int chosen = GameManager::Instance().CurrentLevel;
    Seconds(3);
    c.second(*level);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, chosen);
    Ref<LevelManager> before = level;
    Seconds(4.04f);  // seven seconds from the first press
    EXPECT_FALSE(before);
    EXPECT_EQ(Running().name(), c.scene);
    Seconds(7);  // and no second load
    EXPECT_EQ(Running().name(), c.scene);
  }
}

class LeaderboardButtons : public LevelButtons {
 protected:
  LeaderboardButtons() {
    engine.store().SetInt("score", 1200);
    MakeLevelManager({{}});
    GameObject* panelObject = Make("LeaderBoard", nullptr, false);
    panel = panelObject->AddComponent<LeaderboardPanel>();
    row = Make("Row1", panelObject)->AddComponent<Text>();
    panel->rows = {row};
    level->Game_Elements.LeaderBoard = panelObject;
    StartPlaying();
  }

  LeaderboardService board{""};
  LeaderboardPanel* panel = nullptr;
  Text* row = nullptr;
};

TEST_F(LeaderboardButtons, TheSavedScoreGoesToTheGamesBoard) {
  level->OnAddScoreToLeaderBorad();
  const auto top = board.TopScores(kLeaderBoardID);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].score, 1200);
}

TEST_F(LeaderboardButtons, OfflineOrSignedOutTheReportIsSkippedSilently) {
  LogCapture log;
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  level->OnAddScoreToLeaderBorad();
  Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  board.SetSignedIn(false);
  level->OnAddScoreToLeaderBorad();
  EXPECT_TRUE(board.TopScores(kLeaderBoardID).empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(LeaderboardButtons, AFailedReportIsLogged) {
  GameManager::Instance().leaderBoardID = "";  // the service refuses a report with no board
  LogCapture log;
  level->OnAddScoreToLeaderBorad();
  EXPECT_EQ(log.Count("Update Score Fail"), 1);
}

TEST_F(LeaderboardButtons, TheBoardButtonShowsTheSavedScoresFreshEachTime) {
  level->OnAddScoreToLeaderBorad();
  level->OnShowLeaderBoard();
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_EQ(panel->boardId, kLeaderBoardID);
  EXPECT_EQ(row->text, "1. You  1200");

  Preferences::Instance().SetScore(3400);
  level->OnAddScoreToLeaderBorad();
  level->OnShowLeaderBoard();  // already open: refreshed
  EXPECT_EQ(row->text, "1. You  3400");
  level->HideLeaderBoard();
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

}  // namespace
