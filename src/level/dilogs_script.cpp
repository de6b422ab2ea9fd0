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

void DilogsScript::RetryLevel() {
  Time::SetTimeScale(1);
  if (LoadingScreen) LoadingScreen->SetActive(true);
  SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
}

void DilogsScript::NextLevel() {
  const LevelManager* level = Quarnex_Developer::SingletonPattern<LevelManager>::Instance();
  if (!level || level->Current == level->LevelCount()) return;
  if (LoadingScreen) LoadingScreen->SetActive(true);
  GameManager::Instance().ChooseNextLevel();
  SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
}

void DilogsScript::MainMenu() {
  if (LoadingScreen) LoadingScreen->SetActive(true);
  SceneManager::LoadScene(LevelManager::kMainMenuScene);
}
