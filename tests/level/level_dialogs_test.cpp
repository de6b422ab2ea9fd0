// The small components around the level manager: the result dialogs' buttons that leave at
// once, the intro cut-scene rig with its skip button, and the tutorial's hint messages.

#include <gtest/gtest.h>

#include <functional>

#include <memory>

#include "level/cinematic.h"
#include "level/dilogs_script.h"
#include "level/game_tutorial.h"
#include "level/level_fixture.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"

namespace {

// --- DilogsScript ---

class Dialogs : public LevelTest {
 protected:
  // Brings the scene to a won level's result dialog with time stopped, which is where these
  // buttons are pressed. The level is won through the manager itself, so the pause and the dialog
  // come about as they do in play.
  void LoadGamePlay(int levels, int playing) {
    LoadErrors errors;
    // Index 4 is "GamePlay", the last of the fixture's five scenes, so a retry or a next level
    // must come back to this same index. A failed ASSERT leaves this helper but not the test that
    // called it.
    ASSERT_TRUE(engine.scenes().LoadNow(4, errors)) << errors.ToString();
    // SessionStatus 1 makes the manager take CurrentLevel instead of its StartLevel. Both are set
    // before MakeLevelManager, because the manager chooses its level while it is being built.
    GameManager::Instance().SessionStatus = 1;
    GameManager::Instance().CurrentLevel = playing;
    MakeLevelManager(std::vector<LevelSpec>(static_cast<std::size_t>(levels)));
    // The holder stays inactive until LoadingScreen is assigned, so the component does not wake
    // half set up.
    GameObject* holder = Make("DialogButtons", nullptr, false);
    buttons = holder->AddComponent<DilogsScript>();
    buttons->LoadingScreen = loadingScreen;
    holder->SetActive(true);
    StartPlaying();
    // A default LevelSpec has one objective, so this single report wins the level.
    ReportObjective();
    Seconds(2);  // on the result dialog, paused
  }

  DilogsScript* buttons = nullptr;
};

TEST_F(Dialogs, RetryRestartsTheSameLevelAtOnce) {
  LoadGamePlay(3, 2);
  buttons->RetryLevel();
  EXPECT_TRUE(loadingScreen->activeSelf());
  // Retry restores the time scale in the press itself, before the load has run.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // The load happens inside the next Tick and destroys this manager. The Ref then tests false,
  // while the plain pointer `level` would dangle.
  Ref<LevelManager> before = level;
  Tick();
  EXPECT_FALSE(before);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 4);
  // The level number and session status outlive the scene, so the reloaded scene starts level 2
  // again.
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
  EXPECT_EQ(GameManager::Instance().SessionStatus, 1);
}

TEST_F(Dialogs, NextLevelReloadsThisSceneWithTheNextLevel) {
  LoadGamePlay(3, 2);
  buttons->NextLevel();
  EXPECT_TRUE(loadingScreen->activeSelf());
  // The number moves from 2 to 3 at the press, so it is in place before the new scene reads it.
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
  EXPECT_EQ(GameManager::Instance().SessionStatus, 1);
  EXPECT_EQ(Time::timeScale(), 0.0f);  // left to the next scene
  Ref<LevelManager> before = level;
  Tick();
  EXPECT_FALSE(before);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "GamePlay");
}

TEST_F(Dialogs, NextLevelOnTheLastLevelChangesNothing) {
  LoadGamePlay(3, 3);
  buttons->NextLevel();
  EXPECT_FALSE(loadingScreen->activeSelf());
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
  // Here the Ref must still be alive after a frame: with level 3 of 3 being played, no load was
  // requested and the scene stays.
  Ref<LevelManager> before = level;
  Tick();
  EXPECT_TRUE(before);
}

// Once a load was asked for, by these buttons or by the level manager's own, a second press of
// next does not advance the level again.
TEST_F(Dialogs, NextAfterALoadWasAskedForDoesNothing) {
  // `chosen` is the level number expected after `first` and both later presses of next.
  struct Case {
    const char* name;
    std::function<void()> first;
    int chosen;
  };
  // The lambdas capture `this`, not the pointers, so each one uses the `buttons` and `level` built
  // for its own case. Level 1 of 3 leaves room for a wrong second step: next twice must give 2,
  // where a repeated advance would give 3.
  const Case cases[] = {
      {"next twice in one frame", [this] { buttons->NextLevel(); }, 2},
      {"the level manager's next, then this one", [this] { level->NextLevel(); }, 2},
      {"retry, then next", [this] { buttons->RetryLevel(); }, 1},
      {"main menu, then next", [this] { buttons->MainMenu(); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDownScene();
    LoadGamePlay(3, 1);
    c.first();
    buttons->NextLevel();
    EXPECT_EQ(GameManager::Instance().CurrentLevel, c.chosen);
    // The level manager's own button is held back too, so the pending load is known to both
    // components and not just to the one that asked for it.
    level->NextLevel();
    EXPECT_EQ(GameManager::Instance().CurrentLevel, c.chosen);
    Tick();  // the asked-for load happens before the next case
  }
}

TEST_F(Dialogs, MainMenuLoadsTheMenuAtOnce) {
  LoadGamePlay(2, 1);
  buttons->MainMenu();
  EXPECT_TRUE(loadingScreen->activeSelf());
  Tick();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainMenu");
}

// --- Cinematic ---

class CutSceneRig : public LevelTest {
 protected:
  // Builds the cut-scene under an inactive holder and activates it last, so the component wakes
  // with its viewpoints, rig and animator in place.
  Cinematic* MakeCinematic() {
    GameObject* holder = Make("IntroCutScene", nullptr, false);
    auto* cinematic = holder->AddComponent<Cinematic>();
    // One viewpoint per level, in level order: x = -6 for level 1 and x = 30 for level 2. Level 3
    // has none, which the test of the missing viewpoint relies on.
    for (float x : {-6.0f, 30.0f}) {
      GameObject* point = Make("Viewpoint", holder);
      point->transform()->SetPosition({x, 4, -8});
      cinematic->camCivilianPoints.emplace_back(point->transform());
    }
    rig = Make("CameraRig", holder)->transform();
    cinematic->points = rig;
    animator = Make("Camera", holder)->AddComponent<Animator>();
    LoadErrors errors;
    // "Idle" is the default state, so finding "IntroScene" current later proves that the cinematic
    // started it.
    auto controller = ParseAnimatorController(
        Json::parse(R"({"layers": [{"name": "Base", "defaultState": "Idle",
                                    "states": [{"name": "Idle"}, {"name": "IntroScene"}]}]})"),
        "test.controller.json", errors);
    // An EXPECT, because a fatal ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(controller) << errors.ToString();
    animator->SetController(controller);
    cinematic->cinamaticCameraAnimator = animator;
    holder->SetActive(true);
    return cinematic;
  }

  Transform* rig = nullptr;
  Animator* animator = nullptr;
};

TEST_F(CutSceneRig, TheRigGoesToTheCurrentLevelsViewpointAndTheIntroPlays) {
  GameManager::Instance().SessionStatus = 1;
  GameManager::Instance().CurrentLevel = 2;
  MakeLevelManager({{}, {}});
  Cinematic* cinematic = MakeCinematic();
  // Set beforehand, so the last check can show that a stale skip does not survive the first frame.
  cinematic->skip = true;
  Tick();
  // Level 2 maps to the second entry of camCivilianPoints, the one at x = 30.
  EXPECT_EQ(rig->position(), (Vector3{30, 4, -8}));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("IntroScene"));
  EXPECT_FALSE(cinematic->skip);
}

TEST_F(CutSceneRig, TheSkipButtonEndsTheCutSceneAtTheNextFrame) {
  // With 20 seconds to run, a cut-scene that is over after about one second can only have been
  // skipped.
  MakeLevelManager({{.cutSceneSeconds = 20}});
  Cinematic* cinematic = MakeCinematic();
  Seconds(1);
  cinematic->Skip();
  // The press just raises the flag; the level leaves the cut-scene when the following frame acts
  // on it.
  EXPECT_TRUE(cinematic->skip);
  Tick();
  EXPECT_EQ(level->levelState, LevelState::Instruction);
}

TEST_F(CutSceneRig, ALevelWithoutAViewpointIsReported) {
  GameManager::Instance().SessionStatus = 1;
  GameManager::Instance().CurrentLevel = 3;
  // Three levels against two viewpoints, so the level number is valid for the manager but has no
  // entry in the rig's list.
  MakeLevelManager({{}, {}, {}});
  LogCapture log;
  MakeCinematic();
  Tick();
  EXPECT_TRUE(log.ContainsError("no viewpoint for level 3"));
  // The rig keeps its starting position at the origin, and the intro still plays.
  EXPECT_EQ(rig->position(), (Vector3{0, 0, 0}));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("IntroScene"));
}

// --- GameTutorial ---

class Tutorial : public LevelTest {
 protected:
  /// A tutorial level (its one objective is the tutorial) in play, with `count` messages.
  void MakeTutorial(int count) {
    MakeLevelManager({{.objective = 1}, {}});
    // The parent is the level's content root, which is inactive until play begins. The tutorial
    // therefore does not start before its panel and messages are filled in below.
    GameObject* holder = Make("Tutorial", levelObjects[0], true);
    tutorial = holder->AddComponent<GameTutorial>();
    panel = Make("MsgPanel", nullptr, false);
    tutorial->MsgPanel = panel;
    for (int i = 0; i < count; ++i) tutorial->Instruction.emplace_back(Make("Message", panel, false));
    StartPlaying();  // activates the level's content, and with it the tutorial
    Tick();          // its first frame
  }
  // Message numbers start at 1 and the vector at 0, hence the subtraction. A number outside
  // 1..count is not checked.
  GameObject* Message(int number) { return tutorial->Instruction[static_cast<std::size_t>(number - 1)].get(); }

  GameTutorial* tutorial = nullptr;
  GameObject* panel = nullptr;
};

TEST_F(Tutorial, ThreeMessagesReportOnceThreeSecondsAfterTheLast) {
  MakeTutorial(3);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(Message(1)->activeSelf());
  // nextMsg is true while a message waits to be acknowledged and false during the pause before the
  // next one; x is the number of the message on screen.
  EXPECT_TRUE(tutorial->nextMsg);
  EXPECT_EQ(tutorial->x, 1);

  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(Message(n)->activeSelf());
    tutorial->ShowInstruction(n);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(Message(n)->activeSelf());
    EXPECT_FALSE(tutorial->nextMsg);
    // 149 frames of 0.02 s, one short of the three seconds; the single frame after the checks
    // completes them.
    Seconds(2.98f);
    if (n < 3) {
      EXPECT_FALSE(Message(n + 1)->activeSelf());
    }
    // Holds in each pass, the last included: acknowledging message 3 does not report by itself,
    // the report comes when its three seconds are over.
    EXPECT_EQ(level->Objectives, 1);
    Seconds(0.02f);
    if (n < 3) {
      EXPECT_TRUE(panel->activeSelf());
      EXPECT_TRUE(Message(n + 1)->activeSelf());
      EXPECT_TRUE(tutorial->nextMsg);
    }
  }
  EXPECT_EQ(level->Objectives, 0);
  EXPECT_TRUE(level->isGameEnd);
  Seconds(10);
  EXPECT_EQ(level->Objectives, 0);  // one report only
}

TEST_F(Tutorial, AcknowledgementsOutOfOrderOrTwiceDoNothing) {
  MakeTutorial(3);
  tutorial->ShowInstruction(2);  // message 1 is on screen
  EXPECT_TRUE(Message(1)->activeSelf());
  EXPECT_EQ(tutorial->x, 1);
  tutorial->ShowInstruction(1);
  tutorial->ShowInstruction(1);  // the same message again
  tutorial->ShowInstruction(2);  // message 2 is not shown yet
  // Just the first acknowledgement of message 1 counted, so three seconds later message 2 is up
  // and x is 2. The early press for message 2 was not remembered.
  Seconds(3);
  EXPECT_TRUE(Message(2)->activeSelf());
  EXPECT_EQ(tutorial->x, 2);
  // Message 2 is still unacknowledged, so no amount of waiting brings up message 3 or reports the
  // objective.
  Seconds(10);
  EXPECT_FALSE(Message(3)->activeSelf());
  EXPECT_EQ(level->Objectives, 1);
}

TEST_F(Tutorial, AcknowledgingUnpausesTheGame) {
  MakeTutorial(2);
  level->PauseGame();
  // The acknowledgement restores the time scale itself; ResumeGame is not called.
  tutorial->ShowInstruction(1);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(Tutorial, WithoutATaggedLevelManagerTheTutorialIsNotCountedAndSaysSo) {
  MakeTutorial(1);
  // The tag is removed once play has begun, so the manager still exists and `level` stays valid,
  // but a lookup by tag no longer finds it when the tutorial comes to report.
  level->gameObject()->SetTag("Untagged");
  LogCapture log;
  tutorial->ShowInstruction(1);
  // Half a second more than the wait after the last message, so the attempt to report has been
  // made.
  Seconds(3.5f);
  EXPECT_TRUE(log.ContainsError("no level manager on an object tagged \"GameController\""));
  EXPECT_EQ(level->Objectives, 1);
  EXPECT_FALSE(level->isGameEnd);
}

TEST_F(Tutorial, ATutorialWithoutMessagesIsReported) {
  // Opened before the tutorial is built, because the error is logged while it starts.
  LogCapture log;
  MakeTutorial(0);
  EXPECT_TRUE(log.ContainsError("has no messages"));
  // With an empty list, number 1 matches no message, and the press must pass without reaching into
  // the list.
  tutorial->ShowInstruction(1);
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
