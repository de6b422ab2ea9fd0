#pragma once
// LevelSelect: the level-select screen. One button per level of the gameplay scene (button i
// starts level i + 1); levels beyond the saved progress are locked when Locked is set. Choosing a
// level writes it into the game state, shows the loading screen, waits five seconds and loads the
// gameplay scene in the background, with the bar following the load. On a phone the back key
// goes to the main menu.

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "platform/scene/scene_manager.h"

class Button;
class Slider;
template <class T>
class Fields;

class LevelSelect : public Script {
 public:
  static constexpr float kAdWaitSeconds = 5.0f;
  static constexpr const char* kGamePlayScene = "GamePlay";
  static constexpr int kMainMenuScene = 1;
  /// The load's progress from which the bar shows full (the rest is the swap itself).
  static constexpr float kLoadedProgress = 0.9f;

  Ref<GameObject> Load_Screen;
  bool Locked = true;
  std::vector<Ref<Button>> LevelButtons;
  Ref<Slider> FillBar;
  /// The running load of the gameplay scene; empty until a level is chosen.
  AsyncOperation async;

  void Start() override;
  void Update() override;

  /// Starts level `level` (1-based); a number with no button is refused.
  void PlayLevel(int level);
  void BackBtn();
  void GameQuit();

  static void Describe(Fields<LevelSelect>& f);

 private:
  Routine AdWait();
  Routine LevelStart();
  bool chosen_ = false;
};
