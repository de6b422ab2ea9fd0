#pragma once
// LevelManager: runs one level of the gameplay scene from the moment the scene loads until the
// player leaves it. It picks the level, plays its intro cut-scene, shows its instruction in a
// pausing panel, places the player, activates the level's content, counts the optional
// countdown and the remaining objective reports, decides win or loss once, saves the unlocked
// level, shows the result dialog, offers a revive, and loads the next scene after a wait.
// Every part of the game that can finish or lose a level reports here:
//   LevelManager::Instance()->ReportObjective();   // one objective report
//   LevelManager::Instance()->level_Failed();      // a loss
// The first decision holds until a revive, whatever arrives during the wait for its dialog.
// Reports that arrive before play starts (in the intro, under the opening instruction) are held
// and counted when the player closes that instruction. A result dialog is modal: pause and
// resume do nothing from the decision on, and only the first press that leaves the level counts.
// It is created before every other component of its scene (execution order -1000).

#include <memory>
#include <string>
#include <vector>

#include "core/singleton_pattern.h"
#include "level/game_dialogues.h"
#include "level/level_data.h"
#include "level/sfx_objects.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/fx/render_texture.h"
#include "platform/math/types.h"
#include "platform/time/event.h"

template <class T>
class Fields;
enum class RewardedVideoResult;

/// Where a level is in its run (read by tests and dumps).
enum class LevelState { CutScene, Instruction, Playing, Ending, Won, Lost, Leaving };

class LevelManager : public Quarnex_Developer::SingletonPattern<LevelManager> {
 public:
  using Revive = Event<>;
  /// Raised once at the end of each revive; the player's forms come back to life on it.
  static inline Revive OnRevive;

  static constexpr float kResultDelaySeconds = 2;
  static constexpr float kLeaveDelaySeconds = 7;
  static constexpr float kReviveSeconds = 120;
  static constexpr float kCountdownWarningSeconds = 15;
  static constexpr int kMainMenuScene = 1;
  static constexpr int kGarageScene = 2;

  // --- settings ---
  /// Footstep loops of the shooter character (flying, moving on the ground).
  std::shared_ptr<AudioClip> flyingSound;
  std::shared_ptr<AudioClip> groundMoveSound;
  /// True: the player is the garage vehicle (a child of PlayerMain); false: the hub's active form.
  bool usingBusSelection = false;
  /// Root object of the player; activated when play begins.
  Ref<GameObject> PlayerMain;
  /// Its contents are discarded when the level starts.
  std::shared_ptr<RenderTexture> rt;
  Game_Dialogues Game_Elements;
  SFX_Objects SFX_Elements;
  /// Level number n at index n-1.
  std::vector<Level_Data> Levels;
  /// Level to play when no level was chosen in this run.
  int StartLevel = 1;

  // --- run time ---
  /// Number of the level being played, 1..Levels.size().
  int Current = 1;
  bool isTimerEnabled = false;
  /// Seconds left on the countdown, whole seconds.
  float LevelTime = 0;
  /// Objective reports still needed to win; other parts lower it and call OnLevelCheck.
  int Objectives = 0;
  /// Set when the level's outcome is decided; level checks do nothing while it is set.
  bool isGameEnd = false;
  /// The audio sources silenced when the level ended.
  std::vector<Ref<AudioSource>> allAudioSource;
  LevelState levelState = LevelState::CutScene;

  void Awake() override;
  void Start() override;
  void Update() override;

  /// Number of levels.
  int LevelCount() const { return static_cast<int>(Levels.size()); }
  /// The level being played, or nullptr when the manager has no levels.
  const Level_Data* CurrentLevelData() const;

  // --- outcome ---
  /// Decides a win (no objectives left) or a loss (status "Loose"); the first decision holds.
  /// Before play starts it decides nothing: what was reported is held until then.
  void OnLevelCheck();
  /// One objective report: one fewer objective needed, then the level check.
  void ReportObjective();
  /// Loses the level (for buttons and animation events).
  void level_Failed();
  /// Wins the level (for buttons and animation events).
  void level_Complete();
  /// Raises the saved level when the highest unlocked one was won (never past the last level).
  void UpdateLevel();
  /// Once a second in timed levels: counts down, shows "mm:ss", warns at 15 s, loses at 0.
  void GameTimer();

  // --- instruction panel ---
  /// Pauses the game with the current level's instruction in the panel.
  void ShowInstruction();
  /// Pauses the game with `discription` in the panel.
  void ShowInstruction(const std::string& discription);
  /// Closes the panel and resumes.
  void HideInstruction();

  // --- buttons ---
  void PauseGame();
  void ResumeGame();
  void RetryLevel();
  void NextLevel();
  void MainMenu();
  void OnAddScoreToLeaderBorad();
  void OnShowLeaderBoard();
  void HideLeaderBoard();
  /// The loss dialog's revive button: asks the ads service for a rewarded video.
  void showRewardedVideo();
  /// The revive, once a rewarded video was watched: the lost level resumes with 120 s more.
  void onRewardedVideoAdShown();
  /// Ends the intro cut-scene at the next frame (the cut-scene's skip button).
  void SkipCutScene();
  /// Marks the level as being left; false when it already is (a scene load was asked for), so
  /// every button that leaves acts on its first press only.
  bool BeginLeaving();
  /// True once the player has closed the opening instruction; quests make progress from then on.
  bool playStarted() const { return playStarted_; }

  static void Describe(Fields<LevelManager>& f);

 private:
  void StopGamePlay();
  Routine StartGamePlay();
  void SpawnPlayer();
  void ActivateLevel();
  void ShowTimerText();
  void StopAllSounds();
  void RestoreSounds();
  Routine OnLevelStatus();
  Routine AdWait(int no);
  void Leave(int sceneIndex);
  void OnRewardedVideoFinished(RewardedVideoResult result);
  void ValidateLevels();
  void HoldReport();
  void CountHeldReports();
  /// From the decision until a revive, and while leaving: a result dialog is (or will be) up.
  bool ResultIsModal() const { return isGameEnd || levelState == LevelState::Leaving; }

  /// What arrived before play started, counted when it starts.
  struct HeldReports {
    bool checked = false;  // a level check was asked for
    int objectives = 0;
    bool complete = false;
    bool loss = false;
  };

  bool playStarted_ = false;
  HeldReports held_;
  bool decidedWin_ = false;
  bool cutSceneRunning_ = false;
  bool skipCutScene_ = false;
  Color timerColor_ = Color::white();
};
