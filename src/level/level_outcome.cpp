// LevelManager: the countdown, the level check (and the reports held until play starts), the
// result routine, the saved level and the revive.

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "core/game_manager.h"
#include "core/preferences.h"
#include "level/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/time/time.h"

void LevelManager::GameTimer() {
  GameManager& game = GameManager::Instance();
  // 1. Count down while the level is undecided; the countdown never goes below 0.
  if (LevelTime > 0 && !game.IsLoose() && Objectives >= 1) LevelTime -= 1;

  // 2. "mm:ss".
  ShowTimerText();

  // 3. The last 15 seconds are red, with the countdown sound; 4. at 0 the level is lost.
  if (LevelTime > 0 && LevelTime <= kCountdownWarningSeconds) {
    if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->color = Color::red();
    if (SFX_Elements.CoundDownSFX) SFX_Elements.CoundDownSFX->SetActive(true);
  } else if (LevelTime <= 0 && !game.IsLoose() && Objectives >= 1) {
    game.GameStatus = "Loose";
    if (SFX_Elements.CoundDownSFX) SFX_Elements.CoundDownSFX->SetActive(false);
    OnLevelCheck();
  }
}

void LevelManager::ShowTimerText() {
  if (!Game_Elements.Timer_txt) return;
  const int whole = static_cast<int>(LevelTime);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
  Game_Elements.Timer_txt->text = text;
}

void LevelManager::OnLevelCheck() {
  if (!playStarted_) {
    HoldReport();
    return;
  }
  // More reports than were needed (two enemies dying in one frame) leave the count at 0.
  if (Objectives < 0) Objectives = 0;
  if (isGameEnd) return;
  Debug::Log("Obj : " + std::to_string(Objectives));
  const bool won = Objectives <= 0;
  if (!won && !GameManager::Instance().IsLoose()) return;

  if (SFX_Elements.Background_SFX) SFX_Elements.Background_SFX->SetActive(false);
  StopAllSounds();
  if (AudioSource* fx = SFX_Elements.FXAudioSource.get())
    fx->PlayOneShot(won ? SFX_Elements.LevelCompleteSFX : SFX_Elements.LevelFailedSFX);
  // The latch is set before the routine waits, so a second report in this frame does nothing,
  // and the decision is kept, so a loss in the wait cannot turn the win sound into a failure.
  isGameEnd = true;
  decidedWin_ = won;
  StartCoroutine(OnLevelStatus());
}

// Before play starts the player cannot see or act on an outcome (the intro still runs, or the
// opening instruction pauses the game), and deciding then would pause the game under the
// intro's wait for good. So a report is kept as it came and counted when play starts.
void LevelManager::HoldReport() {
  held_.checked = true;
  if (Objectives < 0) {
    held_.objectives -= Objectives;
    Objectives = 0;
  }
  // The status stays as the reporter wrote it: a dead form's loss is still a loss at play start.
  if (GameManager::Instance().IsLoose()) held_.loss = true;
  Debug::Log("LevelManager: a report before play starts is held until the instruction is closed");
}

// The player closed the opening instruction: what was held counts now, as if it had arrived in
// this frame, so a level whose goal was met in the intro is won (or a death in it lost) at once.
void LevelManager::CountHeldReports() {
  playStarted_ = true;
  const HeldReports held = std::exchange(held_, {});
  if (held.complete) Objectives = 0;
  Objectives = std::max(0, Objectives - held.objectives);
  if (held.loss) GameManager::Instance().GameStatus = "Loose";
  if (held.checked) OnLevelCheck();
}

void LevelManager::ReportObjective() {
  --Objectives;
  OnLevelCheck();
}

void LevelManager::level_Failed() {
  GameManager::Instance().GameStatus = "Loose";
  if (LevelManager* level = Instance()) level->OnLevelCheck();
}

void LevelManager::level_Complete() {
  LevelManager* level = Instance();
  if (!level) return;
  level->Objectives = 0;
  // The level's own count is set only when it is activated, after the intro.
  if (!level->playStarted_) level->held_.complete = true;
  level->OnLevelCheck();
}

// Started only by OnLevelCheck, which has already set the isGameEnd latch and the decision.
Routine LevelManager::OnLevelStatus() {
  levelState = LevelState::Ending;
  co_await WaitForSeconds(kResultDelaySeconds);

  CancelInvoke(&LevelManager::GameTimer);
  if (SFX_Elements.CoundDownSFX) SFX_Elements.CoundDownSFX->SetActive(false);
  if (!decidedWin_) {
    if (Game_Elements.LevelFailed) Game_Elements.LevelFailed->SetActive(true);
    levelState = LevelState::Lost;
  } else {
    UpdateLevel();
    const Ref<GameObject>& dialog = Current == LevelCount() ? Game_Elements.FinalComplete : Game_Elements.LevelComplete;
    if (dialog) dialog->SetActive(true);
    levelState = LevelState::Won;
  }
  Time::SetTimeScale(0);
}

void LevelManager::UpdateLevel() {
  Preferences& saved = Preferences::Instance();
  if (Current == saved.Level() && Current < LevelCount()) saved.SetLevel(saved.Level() + 1);
}

// Every sounding source is silenced and kept, so a revive can give the level its sound back.
void LevelManager::StopAllSounds() {
  allAudioSource.clear();
  for (AudioSource* source : FindObjectsOfType<AudioSource>()) {
    allAudioSource.emplace_back(source);
    source->SetEnabled(false);
  }
  if (SFX_Elements.FXAudioSource) SFX_Elements.FXAudioSource->SetEnabled(true);
}

void LevelManager::RestoreSounds() {
  if (SFX_Elements.Background_SFX) SFX_Elements.Background_SFX->SetActive(true);
  for (const Ref<AudioSource>& source : allAudioSource)
    if (source) source->SetEnabled(true);
  allAudioSource.clear();
}

// The revive resumes the lost level as a fresh one from here: the latch is open again, the
// countdown repeats from its new time, and the sound comes back.
void LevelManager::onRewardedVideoAdShown() {
  if (levelState != LevelState::Lost) {
    Debug::LogError("LevelManager: a revive needs a lost level (the level is not lost); ignored");
    return;
  }
  LevelTime += kReviveSeconds;
  Time::SetTimeScale(1);
  if (Game_Elements.LevelFailed) Game_Elements.LevelFailed->SetActive(false);
  GameManager::Instance().GameStatus = "";

  isGameEnd = false;
  levelState = LevelState::Playing;
  RestoreSounds();
  if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->color = timerColor_;
  ShowTimerText();
  if (isTimerEnabled) InvokeRepeating(&LevelManager::GameTimer, 1, 1);

  OnLevelCheck();
  OnRevive.Invoke();
  Debug::Log("Sample: onRewardedVideoAdShown called");
}
