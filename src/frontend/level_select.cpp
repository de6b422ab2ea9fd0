/*
 * Locks buttons by saved progress, then carries a choice through a chain: PlayLevel records the
 * level and shows the loading screen, AdWait pauses, and LevelStart begins the load and keeps it
 * in async. Update polls async to move the bar, which therefore stays at 0 until the wait is over.
 */
#include "frontend/level_select.h"

#include <string>

#include "core/game_manager.h"
#include "core/preferences.h"
#include "platform/app/application.h"
#include "platform/app/engine.h"
#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/services/ads_service.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"

void LevelSelect::Describe(Fields<LevelSelect>& f) {
  f.Field("Load_Screen", &LevelSelect::Load_Screen).Help("shown once a level is chosen");
  f.Field("Locked", &LevelSelect::Locked).Help("lock the levels beyond the saved progress");
  f.Field("LevelButtons", &LevelSelect::LevelButtons).Help("button i starts level i + 1");
  f.Field("FillBar", &LevelSelect::FillBar).Help("the loading bar, 0 to 1");
  f.Method("PlayLevel", &LevelSelect::PlayLevel);
  f.Method("BackBtn", &LevelSelect::BackBtn);
  f.Method("GameQuit", &LevelSelect::GameQuit);
}

void LevelSelect::Start() {
  if (FillBar) FillBar->SetValue(0);
  // Used as a count of open levels: with 3, buttons 0 to 2 stay usable and button 3 onwards is
  // disabled.
  const int unlocked = Preferences::Instance().Level();
  for (std::size_t i = 0; i < LevelButtons.size(); ++i)
    if (Locked && static_cast<int>(i) >= unlocked && LevelButtons[i]) LevelButtons[i]->interactable = false;
  if (AdsService* ads = AdsService::Current()) ads->HideBanner();
}

void LevelSelect::Update() {
  if (Application::isMobilePlatform() && Input::GetKey(KeyCode::Escape)) SceneManager::LoadScene(kMainMenuScene);
  if (async && FillBar) {
    const float progress = async->progress.load();
    // A progress of 0.45 shows as it is; 0.9 or more shows as a full bar.
    FillBar->SetValue(progress >= kLoadedProgress ? 1.0f : progress);
  }
}

void LevelSelect::PlayLevel(int level) {
  // Tested before chosen_ is set, so a refused number leaves the screen open to another choice.
  if (level < 1 || static_cast<std::size_t>(level) > LevelButtons.size()) {
    Debug::LogError("LevelSelect: there is no level " + std::to_string(level) + " (the screen has " +
                    std::to_string(LevelButtons.size()) + ")");
    return;
  }
  // A second choice while the first one waits would start a second load beside it.
  if (chosen_) return;
  chosen_ = true;
  // Stored before the load begins, so the level is already set when the gameplay scene starts.
  GameManager::Instance().CurrentLevel = level;
  GameManager::Instance().SessionStatus = 1;
  if (Load_Screen) Load_Screen->SetActive(true);
  StartCoroutine(AdWait());
}

Routine LevelSelect::AdWait() {
  co_await WaitForSeconds(kAdWaitSeconds);
  StartCoroutine(LevelStart());
}

Routine LevelSelect::LevelStart() {
  async = SceneManager::LoadSceneAsync(kGamePlayScene);
  co_await async;
}

// Depends on build order: from index 3 this opens the scene at index 2.
void LevelSelect::BackBtn() { SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex() - 1); }

void LevelSelect::GameQuit() { Application::Quit(); }
