#pragma once
// Game_Dialogues: the dialogs, texts and buttons of the gameplay scene, set in the scene file.
// Other parts of the game write to the texts (objective, progress) and show the fire button.

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

template <class T>
class Fields;

struct Game_Dialogues {
  /// Win dialog for every level but the last.
  Ref<GameObject> LevelComplete;
  /// Win dialog for the last level.
  Ref<GameObject> FinalComplete;
  Ref<GameObject> LevelFailed;
  // Wired up by the scene itself; no code reads them.
  Ref<GameObject> GameExit;
  Ref<GameObject> ScoreUploadDilod;
  Ref<GameObject> zoomButton;
  Ref<GameObject> reviveBtn;
  /// The pausing instruction panel and its text.
  Ref<GameObject> Instruction_Panel;
  Ref<Text> InstructionText;
  /// Shown while the next scene is awaited.
  Ref<GameObject> LoadingScreen;
  /// Countdown display, active only in timed levels, and its "mm:ss" text.
  Ref<GameObject> Timer;
  Ref<Text> Timer_txt;
  /// The current objective's description ("Succssess" once the quest is done).
  Ref<Text> objectivesText;
  /// The current objective's progress line.
  Ref<Text> PragressText;
  /// Gameplay cameras and user interface, off during the intro cut-scene.
  std::vector<Ref<GameObject>> cameras;
  std::vector<Ref<Canvas>> UIs;
  /// Set at level start to the current level's cut-scene.
  Ref<GameObject> cinematics;
  Ref<GameObject> fireButton;
  /// Delivery progress of the oil delivery objective.
  Ref<Slider> pumpSlider;
  /// The local leaderboard panel shown by the leaderboard button.
  Ref<GameObject> LeaderBoard;

  static void Describe(Fields<Game_Dialogues>& f);
};
