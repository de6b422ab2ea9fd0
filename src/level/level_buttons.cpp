// LevelManager: the buttons of the gameplay scene, the wait before leaving, the rewarded video
// and the leaderboard.

#include <string>

#include "core/game_manager.h"
#include "core/preferences.h"
#include "level/level_manager.h"
#include "platform/app/application.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/ads_service.h"
#include "platform/services/leaderboard_panel.h"
#include "platform/services/leaderboard_service.h"
#include "platform/time/time.h"

// The result dialogs are modal: the HUD's pause and resume behind them do nothing, so the world
// stays paused under a dialog and the result wait is not stopped.
void LevelManager::PauseGame() {
  if (ResultIsModal()) return;
  Time::SetTimeScale(0);
  AudioListener::SetPause(true);
}

void LevelManager::ResumeGame() {
  if (ResultIsModal()) return;
  Time::SetTimeScale(1);
  // A banner still on screen is taken down as play resumes; without an ads service this step is
  // skipped.
  if (AdsService* ads = AdsService::Current()) ads->HideBanner();
  AudioListener::SetPause(false);
}

// Loads the running scene again by its build index and, unlike NextLevel, leaves the chosen level
// as it is.
void LevelManager::RetryLevel() {
  if (!BeginLeaving()) return;
  Time::SetTimeScale(1);
  Leave(SceneManager::GetActiveScene().buildIndex());
}

void LevelManager::NextLevel() {
  // Tested before BeginLeaving: on the last level this press must not set the Leaving state, or
  // the retry and main menu buttons would stop working.
  if (Current == LevelCount()) return;
  if (!BeginLeaving()) return;
  // Comes after BeginLeaving, so a double press advances one level and not two.
  GameManager::Instance().ChooseNextLevel();
  Time::SetTimeScale(1);
  Leave(kGarageScene);
}

void LevelManager::MainMenu() {
  if (!BeginLeaving()) return;
  Time::SetTimeScale(1);
  Leave(kMainMenuScene);
}

// Tests and sets in one step: the first caller gets true and moves the state to Leaving, and a
// caller that finds it there gets false and must do nothing.
bool LevelManager::BeginLeaving() {
  if (levelState == LevelState::Leaving) return false;
  levelState = LevelState::Leaving;
  return true;
}

// The loading screen goes up at once, since the scene changes only after the wait in AdWait.
void LevelManager::Leave(int sceneIndex) {
  if (Game_Elements.LoadingScreen) Game_Elements.LoadingScreen->SetActive(true);
  StartCoroutine(AdWait(sceneIndex));
}

Routine LevelManager::AdWait(int no) {
  Time::SetTimeScale(1);
  co_await WaitForSeconds(kLeaveDelaySeconds);
  SceneManager::LoadScene(no);
}

// Sends the score only when the network is reachable and a signed-in leaderboard service exists;
// otherwise it returns quietly. A failed report is logged and not repeated.
void LevelManager::OnAddScoreToLeaderBorad() {
  if (Application::internetReachability() == NetworkReachability::NotReachable) return;
  LeaderboardService* board = LeaderboardService::Current();
  if (!board || !board->signedIn()) return;
  board->ReportScore(Preferences::Instance().Score(), GameManager::Instance().leaderBoardID, [](bool success) {
    if (!success) Debug::Log("Update Score Fail");
  });
}

// The panel shows the board the score goes to, refreshed each time it is asked for.
void LevelManager::OnShowLeaderBoard() {
  GameObject* panelObject = Game_Elements.LeaderBoard.get();
  if (!panelObject) return;
  // The argument true includes inactive children, which is needed because the panel may still be
  // hidden at this point.
  LeaderboardPanel* panel = panelObject->GetComponentInChildren<LeaderboardPanel>(true);
  // The board is set before the panel is activated or refreshed, so neither works with an old id.
  if (panel) panel->boardId = GameManager::Instance().leaderBoardID;
  if (!panelObject->activeSelf()) panelObject->SetActive(true);
  else if (panel) panel->Refresh();
}

void LevelManager::HideLeaderBoard() {
  if (Game_Elements.LeaderBoard) Game_Elements.LeaderBoard->SetActive(false);
}

void LevelManager::showRewardedVideo() {
  AdsService* ads = AdsService::Current();
  if (!ads) {
    Debug::LogError("LevelManager: no ads service, so no rewarded video for the revive");
    return;
  }
  // Removing before adding keeps a single subscription when the button is pressed again before a
  // video has finished; with two, one video would call the handler twice.
  ads->rewardedVideoFinished.Remove(this, &LevelManager::OnRewardedVideoFinished);
  ads->rewardedVideoFinished.Add(this, &LevelManager::OnRewardedVideoFinished);
  ads->ShowRewardedVideo();
}

// Drops its subscription whatever the result, so videos shown later for other purposes do not
// grant the revive. Only a Watched result goes on to the reward.
void LevelManager::OnRewardedVideoFinished(RewardedVideoResult result) {
  if (AdsService* ads = AdsService::Current())
    ads->rewardedVideoFinished.Remove(this, &LevelManager::OnRewardedVideoFinished);
  if (result == RewardedVideoResult::Watched) onRewardedVideoAdShown();
}
