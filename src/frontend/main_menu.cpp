/*
 * Restores normal running when the menu is entered, then answers its buttons with scene loads,
 * links or quitting. The fixed link buttons pass names to GameLinks, so where they lead is set in
 * links.json.
 */
#include "frontend/main_menu.h"

#include "frontend/game_links.h"
#include "platform/app/application.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_listener.h"
#include "platform/content/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/ads_service.h"
#include "platform/time/time.h"

void MainMenu::Describe(Fields<MainMenu>& f) {
  f.Field("RateUs", &MainMenu::RateUs).Help("the rate-us panel (not shown by the menu)");
  f.Field("ExitDialog", &MainMenu::ExitDialog).Help("opened by the back key on a phone");
  f.Field("ifScene", &MainMenu::ifScene);
  f.Field("sceneName", &MainMenu::sceneName).Help("not used: play loads the garage by build index");
  f.Method("PlayBtn", &MainMenu::PlayBtn);
  f.Method("MoreGamesBtn", &MainMenu::MoreGamesBtn);
  f.Method("RateUsBtm", &MainMenu::RateUsBtm);
  // PrivacyPolicy is overloaded, so the cast selects which version each line registers. Both go
  // under one name and differ in whether they take a string.
  f.Method("PrivacyPolicy", static_cast<void (MainMenu::*)()>(&MainMenu::PrivacyPolicy));
  f.Method("PrivacyPolicy", static_cast<void (MainMenu::*)(const std::string&)>(&MainMenu::PrivacyPolicy));
  f.Method("Exit", &MainMenu::Exit);
  f.Method("MoreFunBtn", &MainMenu::MoreFunBtn);
  f.Method("OnShowLeaderBoard", &MainMenu::OnShowLeaderBoard);
}

void MainMenu::Start() {
  Application::SetTargetFrameRate(kMenuFrameRate);
  // Time scale and audio pause are global, so loading the menu scene does not by itself reset
  // them.
  Time::SetTimeScale(1);
  AudioListener::SetPause(false);
  if (AdsService* ads = AdsService::Current()) ads->HideBanner();
}

void MainMenu::Update() {
  // Off a phone, or with no dialog assigned, the key does nothing here.
  if (Application::isMobilePlatform() && Input::GetKey(KeyCode::Escape) && ExitDialog) ExitDialog->SetActive(true);
}

// Goes by build index, so moving the garage in the build list means changing kGarageScene.
void MainMenu::PlayBtn() { SceneManager::LoadScene(kGarageScene); }
void MainMenu::MoreGamesBtn() { GameLinks::Open(GameLinks::kDeveloperPage); }
void MainMenu::RateUsBtm() { GameLinks::Open(GameLinks::kStorePage); }
void MainMenu::PrivacyPolicy() { GameLinks::Open(GameLinks::kPrivacyPolicy); }
void MainMenu::PrivacyPolicy(const std::string& url) { GameLinks::Open(url); }
void MainMenu::Exit() { Application::Quit(); }
