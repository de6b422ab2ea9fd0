// LevelManager: creation, level start, the intro cut-scene, the instruction panel, the spawn.

#include "level/level_manager.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "core/game_manager.h"
#include "level/player_spawn.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_listener.h"
#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/services/ads_service.h"
#include "platform/time/time.h"

namespace {
// Stream output drops trailing zeros for the log: 90 gives "90", where std::to_string would give
// "90.000000".
std::string Number(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}
}  // namespace

void LevelManager::Describe(Fields<LevelManager>& f) {
  f.Field("flyingSound", &LevelManager::flyingSound);
  f.Field("groundMoveSound", &LevelManager::groundMoveSound);
  f.Field("usingBusSelection", &LevelManager::usingBusSelection).Help("the player is the garage vehicle");
  f.Field("PlayerMain", &LevelManager::PlayerMain);
  f.Field("rt", &LevelManager::rt);
  f.Field("Game_Elements", &LevelManager::Game_Elements);
  f.Field("SFX_Elements", &LevelManager::SFX_Elements);
  f.Field("Levels", &LevelManager::Levels).Help("level n at index n-1");
  f.Field("StartLevel", &LevelManager::StartLevel).Min(1).Help("played when no level was chosen");
  f.Field("Current", &LevelManager::Current).Help("run time: the level being played");
  f.Field("isTimerEnabled", &LevelManager::isTimerEnabled).Help("run time");
  f.Field("LevelTime", &LevelManager::LevelTime).Unit("s").Help("run time: seconds left");
  f.Field("Objectives", &LevelManager::Objectives).Help("run time: reports still needed");
  f.Field("isGameEnd", &LevelManager::isGameEnd).Help("run time: the outcome is decided");
  f.Field("levelState", &LevelManager::levelState).Help("run time");
  // Reads through GarageChoice, as SpawnPlayer does, so the inspector shows the number a spawn
  // would use.
  f.ReadOnly("garageVehicle", [](const LevelManager&) { return GarageChoice::VehicleNumber(); })
      .Help("the vehicle chosen in the garage, 1-based; the player drives it when usingBusSelection is set");

  f.Method("level_Failed", &LevelManager::level_Failed);
  f.Method("level_Complete", &LevelManager::level_Complete);
  // ShowInstruction is overloaded, so the cast picks the version that takes a text; the bare name
  // would be ambiguous.
  f.Method("ShowInstruction", static_cast<void (LevelManager::*)(const std::string&)>(&LevelManager::ShowInstruction));
  f.Method("HideInstruction", &LevelManager::HideInstruction);
  f.Method("PauseGame", &LevelManager::PauseGame);
  f.Method("ResumeGame", &LevelManager::ResumeGame);
  f.Method("RetryLevel", &LevelManager::RetryLevel);
  f.Method("NextLevel", &LevelManager::NextLevel);
  f.Method("MainMenu", &LevelManager::MainMenu);
  f.Method("OnAddScoreToLeaderBorad", &LevelManager::OnAddScoreToLeaderBorad);
  f.Method("OnShowLeaderBoard", &LevelManager::OnShowLeaderBoard);
  f.Method("HideLeaderBoard", &LevelManager::HideLeaderBoard);
  f.Method("showRewardedVideo", &LevelManager::showRewardedVideo);
  f.Method("onRewardedVideoAdShown", &LevelManager::onRewardedVideoAdShown);
  f.Method("GameTimer", &LevelManager::GameTimer);
}

// Turns the 1-based level into an index, or gives nullptr when it is out of range, which includes
// an empty list. With 5 levels, Current 5 gives Levels[4] and 6 gives nullptr.
const Level_Data* LevelManager::CurrentLevelData() const {
  if (Current < 1 || Current > LevelCount()) return nullptr;
  return &Levels[static_cast<std::size_t>(Current - 1)];
}

// --- creation: choose the level, before anything else in the scene runs ---

void LevelManager::Awake() {
  GameManager& game = GameManager::Instance();
  // With any status other than 1 StartLevel replaces the stored level, so the game manager and
  // Current hold the same number.
  if (game.SessionStatus != 1) game.CurrentLevel = StartLevel;
  Current = game.CurrentLevel;
  // This has to come before the clamp below: with no levels the upper bound would be 0, and
  // std::clamp is undefined when the lower bound exceeds the upper one.
  if (Levels.empty()) {
    Debug::LogError("LevelManager " + gameObject()->path() + " has no levels; nothing can be played");
    return;
  }
  if (Current < 1 || Current > LevelCount()) {
    // With 10 levels, 12 becomes 10 and 0 becomes 1.
    const int clamped = std::clamp(Current, 1, LevelCount());
    Debug::LogError("LevelManager: level " + std::to_string(Current) + " is not one of the levels 1.." +
                    std::to_string(LevelCount()) + "; playing level " + std::to_string(clamped));
    Current = clamped;
    // Written back so that the game manager and this scene agree on the level being played.
    game.CurrentLevel = clamped;
  }
  ValidateLevels();
}

// The countdown works in whole seconds and loses at 0, so a timed level needs a whole,
// positive length; anything else is reported and rounded up.
void LevelManager::ValidateLevels() {
  for (std::size_t i = 0; i < Levels.size(); ++i) {
    Level_Data& level = Levels[i];
    if (!level.isTimeBased) continue;
    const std::string name = "LevelManager: level " + std::to_string(i + 1);
    if (level.LevelTime <= 0) {
      Debug::LogError(name + " is timed but its LevelTime is " + Number(level.LevelTime) +
                      "; it is lost at its first second");
    } else if (level.LevelTime != std::ceil(level.LevelTime)) {
      Debug::LogError(name + " has a LevelTime of " + Number(level.LevelTime) +
                      " seconds; the countdown counts whole seconds, so it runs " + Number(std::ceil(level.LevelTime)));
      // A length of 90.5 becomes 91. The change is made in Levels itself, from which ActivateLevel
      // later takes the countdown's length.
      level.LevelTime = std::ceil(level.LevelTime);
    }
  }
}

// --- level start ---

void LevelManager::Start() {
  GameManager::Instance().GameStatus.reset();
  if (rt) rt->Discard();
  // The scale is shared by the whole game; one left at 0 by a pause would hold up the intro, whose
  // end is measured in game time.
  Time::SetTimeScale(1);
  const Level_Data* level = CurrentLevelData();
  // With no level the intro never starts. StopGamePlay, StartGamePlay and ActivateLevel rely on
  // this, as they use CurrentLevelData() without a null check.
  if (!level) return;

  isTimerEnabled = level->isTimeBased;
  if (Game_Elements.Timer) Game_Elements.Timer->SetActive(isTimerEnabled);
  // Taken before the countdown is started, so this is the colour the text has at level start.
  if (Game_Elements.Timer_txt) timerColor_ = Game_Elements.Timer_txt->color;
  // The repetition follows game time, so it stands still while the game is paused.
  if (isTimerEnabled) InvokeRepeating(&LevelManager::GameTimer, 0, 1);
  StopGamePlay();
  if (AdsService* ads = AdsService::Current()) ads->HideBanner();
}

// Set again on each update, so a cursor lock made elsewhere does not last.
void LevelManager::Update() { Cursor::SetLockState(CursorLockMode::None); }

// The intro cut-scene: gameplay cameras and canvases off, the level's cut-scene on.
void LevelManager::StopGamePlay() {
  levelState = LevelState::CutScene;
  // Kept in Game_Elements so that StartGamePlay later switches off the same object that is
  // switched on here.
  Game_Elements.cinematics = CurrentLevelData()->cutScene;
  for (const Ref<Canvas>& canvas : Game_Elements.UIs)
    if (canvas) canvas->SetEnabled(false);
  for (const Ref<GameObject>& camera : Game_Elements.cameras)
    if (camera) camera->SetActive(false);
  if (Game_Elements.cinematics) Game_Elements.cinematics->SetActive(true);
  StartCoroutine(StartGamePlay());
}

Routine LevelManager::StartGamePlay() {
  // 1. The cut-scene runs for the level's time, or until it is skipped.
  const double end = Time::timeAsDouble() + CurrentLevelData()->time;
  // The flag marks the time in which SkipCutScene is accepted. The request is cleared next, so an
  // old one cannot end this cut-scene.
  cutSceneRunning_ = true;
  skipCutScene_ = false;
  // The tolerance lets the wait end on a frame that falls short of the end only by rounding. With
  // a length of 0 the condition holds at the first test.
  co_await WaitUntil([this, end] { return skipCutScene_ || Time::timeAsDouble() + Time::kTolerance >= end; });
  cutSceneRunning_ = false;

  // 2. Back to the gameplay cameras and canvases, with the player.
  for (const Ref<Canvas>& canvas : Game_Elements.UIs)
    if (canvas) canvas->SetEnabled(true);
  for (const Ref<GameObject>& camera : Game_Elements.cameras)
    if (camera) camera->SetActive(true);
  if (Game_Elements.cinematics) Game_Elements.cinematics->SetActive(false);
  // The player is activated before SpawnPlayer looks for its current form and moves it.
  if (PlayerMain) PlayerMain->SetActive(true);

  // 3. Play begins paused under the instruction panel.
  ShowInstruction();
  // Set by hand because ShowInstruction changes the state only from Playing, and here it is still
  // CutScene. HideInstruction needs Instruction to begin play.
  levelState = LevelState::Instruction;
  SpawnPlayer();
  ActivateLevel();
}

void LevelManager::SkipCutScene() {
  // A skip requested while no cut-scene runs is dropped, not saved for later.
  if (cutSceneRunning_) skipCutScene_ = true;
}

void LevelManager::SpawnPlayer() {
  const Level_Data* level = CurrentLevelData();
  if (!level || !level->SpawnPoint) return;
  const Vector3 position = level->SpawnPoint->position();
  const Quaternion rotation = level->SpawnPoint->rotation();

  if (usingBusSelection) {
    if (!PlayerMain) return;
    // Vehicle number 2 is child 1 of the player, so the vehicles have to be its first children, in
    // garage order. The other children are left as they are.
    const int index = GarageChoice::VehicleNumber() - 1;
    if (index >= 0 && index < static_cast<int>(PlayerMain->childCount()))
      PlayerMain->child(static_cast<std::size_t>(index))->SetActive(true);
    else
      Debug::LogError("LevelManager: the player has no vehicle number " + std::to_string(index + 1));
    // The player's root is placed even when the vehicle number was bad and no vehicle was
    // activated.
    PlayerMain->transform()->SetPositionAndRotation(position, rotation);
    return;
  }
  // The form the player controls now moves; without a transformer hub, the player's root does.
  GameObject* form = nullptr;
  if (IPlayerForms* forms = FindObjectOfType<IPlayerForms>()) form = forms->CurrentFormObject();
  // Covers both a scene without a hub and a hub that has no current form.
  if (!form) form = PlayerMain.get();
  if (form) form->transform()->SetPositionAndRotation(position, rotation);
}

void LevelManager::ActivateLevel() {
  const Level_Data* level = CurrentLevelData();
  if (level->LevelObject) level->LevelObject->SetActive(true);
  // A part that lowered the count in the intro without a level check is counted at play start.
  if (Objectives < 0) held_.objectives -= Objectives;
  // Has to follow the line above: with Objectives at -2 that line adds 2 to held_.objectives, and
  // setting the level's count first would lose those reports.
  Objectives = level->Objective;
  LevelTime = level->LevelTime;
  // The countdown's seconds are counted from here, so its first second is a whole second of
  // play, whatever the cut-scene's length.
  if (isTimerEnabled) {
    // Start already set this timer repeating for the intro. Without the cancel two repetitions
    // would run and take two seconds off for each one played. The full length is shown at once,
    // and the first new tick comes a second later.
    CancelInvoke(&LevelManager::GameTimer);
    ShowTimerText();
    InvokeRepeating(&LevelManager::GameTimer, 1, 1);
  }
}

// --- instruction panel ---

void LevelManager::ShowInstruction() {
  // Without a current level the panel still opens and pauses the game, with an empty text.
  const Level_Data* level = CurrentLevelData();
  ShowInstruction(level ? level->Instruction : std::string());
}

void LevelManager::ShowInstruction(const std::string& discription) {
  AudioListener::SetPause(true);
  if (Game_Elements.InstructionText) Game_Elements.InstructionText->text = discription;
  if (Game_Elements.Instruction_Panel) Game_Elements.Instruction_Panel->SetActive(true);
  Time::SetTimeScale(0);
  // Only Playing changes to Instruction; a state such as Leaving is kept, so the block on a second
  // leaving press holds.
  if (levelState == LevelState::Playing) levelState = LevelState::Instruction;
}

void LevelManager::HideInstruction() {
  AudioListener::SetPause(false);
  Time::SetTimeScale(1);
  if (Game_Elements.Instruction_Panel) Game_Elements.Instruction_Panel->SetActive(false);
  // Sound and time are restored in any state, but play goes on only from Instruction. Closing the
  // panel while the level is being left must not turn Leaving back into Playing.
  if (levelState != LevelState::Instruction) return;
  // Set before the held reports are counted, so that the count runs in the Playing state.
  levelState = LevelState::Playing;
  // Closing the opening instruction starts play.
  if (!playStarted_) CountHeldReports();
}
