/*
 * Pairs text names with member pointers for three plain structs, so content can fill them by name.
 * RegisterLevelTypes hands these structs to the registry, and LevelManager holds them as Levels,
 * Game_Elements and SFX_Elements. The names are separate string literals, so renaming a member
 * does not rename its entry in content.
 */
#include "level/game_dialogues.h"
#include "level/level_data.h"
#include "level/sfx_objects.h"
#include "platform/content/registry.h"

void Level_Data::Describe(Fields<Level_Data>& f) {
  f.Field("LevelObject", &Level_Data::LevelObject);
  f.Field("SpawnPoint", &Level_Data::SpawnPoint);
  // ReportObjective takes one off the running count and OnLevelCheck decides a win at 0, so a
  // count of 3 is won by the third report.
  f.Field("Objective", &Level_Data::Objective).Min(0).Help("objective reports that win the level");
  f.Field("isTimeBased", &Level_Data::isTimeBased);
  // GameTimer takes off 1 per call and the text is cut to an int, hence whole seconds: 90 is shown
  // as "01:30".
  f.Field("LevelTime", &Level_Data::LevelTime).Min(0).Unit("s").Help("countdown in whole seconds");
  f.Field("Instruction", &Level_Data::Instruction);
  f.Field("cutScene", &Level_Data::cutScene);
  f.Field("time", &Level_Data::time).Min(0).Unit("s").Help("how long the intro cut-scene runs");
}

void Game_Dialogues::Describe(Fields<Game_Dialogues>& f) {
  f.Field("LevelComplete", &Game_Dialogues::LevelComplete);
  f.Field("FinalComplete", &Game_Dialogues::FinalComplete);
  f.Field("LevelFailed", &Game_Dialogues::LevelFailed);
  f.Field("GameExit", &Game_Dialogues::GameExit);
  f.Field("ScoreUploadDilod", &Game_Dialogues::ScoreUploadDilod);
  f.Field("zoomButton", &Game_Dialogues::zoomButton);
  f.Field("reviveBtn", &Game_Dialogues::reviveBtn);
  f.Field("Instruction_Panel", &Game_Dialogues::Instruction_Panel);
  f.Field("InstructionText", &Game_Dialogues::InstructionText);
  f.Field("LoadingScreen", &Game_Dialogues::LoadingScreen);
  f.Field("Timer", &Game_Dialogues::Timer);
  f.Field("Timer_txt", &Game_Dialogues::Timer_txt);
  f.Field("objectivesText", &Game_Dialogues::objectivesText);
  f.Field("PragressText", &Game_Dialogues::PragressText);
  f.Field("cameras", &Game_Dialogues::cameras);
  f.Field("UIs", &Game_Dialogues::UIs);
  f.Field("cinematics", &Game_Dialogues::cinematics);
  f.Field("fireButton", &Game_Dialogues::fireButton);
  f.Field("pumpSlider", &Game_Dialogues::pumpSlider);
  f.Field("LeaderBoard", &Game_Dialogues::LeaderBoard).Help("the local leaderboard panel");
}

void SFX_Objects::Describe(Fields<SFX_Objects>& f) {
  f.Field("Background_SFX", &SFX_Objects::Background_SFX);
  // StopAllSounds enables this source again after silencing the rest, and the result clip is
  // played on it afterwards.
  f.Field("FXAudioSource", &SFX_Objects::FXAudioSource);
  f.Field("LevelCompleteSFX", &SFX_Objects::LevelCompleteSFX);
  f.Field("LevelFailedSFX", &SFX_Objects::LevelFailedSFX);
  f.Field("CoundDownSFX", &SFX_Objects::CoundDownSFX);
}
