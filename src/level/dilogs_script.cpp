#include "level/dilogs_script.h"

#include "core/game_manager.h"
#include "level/level_manager.h"
#include "platform/content/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"

void DilogsScript::Describe(Fields<DilogsScript>& f) {
  f.Field("LoadingScreen", &DilogsScript::LoadingScreen);
  f.Method("RetryLevel", &DilogsScript::RetryLevel);
  f.Method("NextLevel", &DilogsScript::NextLevel);
  f.Method("MainMenu", &DilogsScript::MainMenu);
}

// The level manager keeps the one record of a level being left, shared with its own buttons, so
// a second press of any of them, here or there, does not load or advance again.
bool DilogsScript::BeginLeaving() {
  LevelManager* level = Quarnex_Developer::SingletonPattern<LevelManager>::Instance();
  return !level || level->BeginLeaving();
}

void DilogsScript::RetryLevel() {
  if (!BeginLeaving()) return;
  Time::SetTimeScale(1);
  if (LoadingScreen) LoadingScreen->SetActive(true);
  SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
}

void DilogsScript::NextLevel() {
  const LevelManager* level = Quarnex_Developer::SingletonPattern<LevelManager>::Instance();
  if (!level || level->Current == level->LevelCount()) return;
  if (!BeginLeaving()) return;
  if (LoadingScreen) LoadingScreen->SetActive(true);
  GameManager::Instance().ChooseNextLevel();
  SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
}

void DilogsScript::MainMenu() {
  if (!BeginLeaving()) return;
  if (LoadingScreen) LoadingScreen->SetActive(true);
  SceneManager::LoadScene(LevelManager::kMainMenuScene);
}
