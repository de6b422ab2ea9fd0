#pragma once
// MainMenu: the buttons of the main menu scene. Entering the menu undoes the pacing a paused game
// may have left (60 frames a second, time scale 1, sound unpaused) and hides the large banner.
// On a phone the back key opens the exit dialog.

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"

template <class T>
class Fields;

class MainMenu : public Script {
 public:
  static constexpr int kGarageScene = 2;
  static constexpr int kMenuFrameRate = 60;

  /// The rate-us panel; nothing here shows it (no rating prompt is asked).
  Ref<GameObject> RateUs;
  Ref<GameObject> ExitDialog;
  bool ifScene = false;
  std::string sceneName = "BusSelection";

  void Start() override;
  void Update() override;

  void PlayBtn();
  void MoreGamesBtn();
  void RateUsBtm();
  void PrivacyPolicy();
  void PrivacyPolicy(const std::string& url);
  void Exit();
  void MoreFunBtn() {}
  void OnShowLeaderBoard() {}

  static void Describe(Fields<MainMenu>& f);
};
