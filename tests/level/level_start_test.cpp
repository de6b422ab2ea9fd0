// A level from the scene's creation to play: the level chosen, the cut-scene with the gameplay
// cameras and canvases off, the pausing instruction, the spawn, the level's content.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "level/level_fixture.h"
#include "platform/content/registry.h"
#include "platform/scene/scene.h"

namespace {

using LevelStart = LevelTest;

TEST_F(LevelStart, TheLevelIsTheStartLevelUntilOneWasChosenInThisRun) {
  // `played` is the level expected both in the manager and in GameManager.
  struct Case {
    const char* name;
    int sessionStatus;
    int currentLevel;
    int played;
  };
  // CurrentLevel is 3 in both cases. With SessionStatus 0 it is ignored and the start level 2 is
  // played; with 1 it is used.
  const Case cases[] = {
      {"nothing chosen: the start level", 0, 3, 2},
      {"chosen in level select", 1, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Comes before the GameManager values are set, because it resets GameManager and would wipe
    // them.
    TearDownScene();
    GameManager::Instance().SessionStatus = c.sessionStatus;
    GameManager::Instance().CurrentLevel = c.currentLevel;
    MakeLevelManager({{}, {}, {}}, /*startLevel=*/2);
    EXPECT_EQ(level->Current, c.played);
    // The manager writes its choice back, so in the first case the 3 set above becomes 2 and other
    // readers of GameManager agree with the level being played.
    EXPECT_EQ(GameManager::Instance().CurrentLevel, c.played);
  }
}

TEST_F(LevelStart, ALevelNumberOutOfRangeIsClampedWithAnError) {
  struct Case {
    int chosen;
    int played;
  };
  // With two levels, numbers below the range become 1 (0 and -4) and numbers above it become 2 (3
  // and 99).
  for (const Case c : {Case{0, 1}, Case{-4, 1}, Case{3, 2}, Case{99, 2}}) {
    SCOPED_TRACE(c.chosen);
    TearDownScene();
    GameManager::Instance().SessionStatus = 1;
    GameManager::Instance().CurrentLevel = c.chosen;
    // The error is logged while the manager is built, so the capture has to be open before that.
    LogCapture log;
    MakeLevelManager({{}, {}});
    EXPECT_EQ(level->Current, c.played);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, c.played);
    // The message names the number that was asked for, not the one it was clamped to.
    EXPECT_TRUE(log.ContainsError("level " + std::to_string(c.chosen) + " is not one of the levels 1..2"));
    StartPlaying();  // the clamped level really plays
    EXPECT_TRUE(levelObjects[static_cast<std::size_t>(c.played - 1)]->activeSelf());
  }
}

TEST_F(LevelStart, AManagerWithoutLevelsReportsItAndPlaysNothing) {
  LogCapture log;
  MakeLevelManager({});
  // 100 frames are two seconds, twice a default cut-scene, so an instruction or a pause would have
  // shown by now.
  Tick(100);
  EXPECT_TRUE(log.ContainsError("has no levels"));
  // Without levels there is no current data, so callers of CurrentLevelData must be ready for
  // null.
  EXPECT_EQ(level->CurrentLevelData(), nullptr);
  EXPECT_FALSE(instructionPanel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(LevelStart, TheCutSceneRunsItsTimeWithTheGameplayCamerasAndCanvasesOff) {
  MakeLevelManager({{.cutSceneSeconds = 2}});
  Tick();
  EXPECT_EQ(level->levelState, LevelState::CutScene);
  EXPECT_TRUE(cutScenes[0]->activeSelf());
  // The fixture does not fill in this field; the manager points it at the cut-scene of the level
  // it plays.
  EXPECT_EQ(level->Game_Elements.cinematics.get(), cutScenes[0]);
  EXPECT_FALSE(camera->activeSelf());
  EXPECT_FALSE(hudCanvas->enabled());
  EXPECT_FALSE(dialogCanvas->enabled());
  EXPECT_FALSE(player->activeSelf());
  EXPECT_FALSE(levelObjects[0]->activeSelf());

  // The level starts in the first Tick. These 99 frames bring the clock to 1.98 s after it, and
  // the next frame reaches 2 s and ends the cut-scene.
  Seconds(1.98f);  // 2 s of game time since the level started, less one frame
  EXPECT_EQ(level->levelState, LevelState::CutScene);
  Tick();
  EXPECT_EQ(level->levelState, LevelState::Instruction);
  EXPECT_FALSE(cutScenes[0]->activeSelf());
  EXPECT_TRUE(camera->activeSelf());
  EXPECT_TRUE(hudCanvas->enabled());
  EXPECT_TRUE(dialogCanvas->enabled());
}

TEST_F(LevelStart, PlayBeginsPausedUnderTheInstructionWithThePlayerAtTheSpawn) {
  MakeLevelManager({{.objective = 3, .timed = true, .levelTime = 90, .instruction = "Reach the flag"}});
  PlayUntilInstruction();
  EXPECT_TRUE(instructionPanel->activeSelf());
  EXPECT_EQ(instructionText->text, "Reach the flag");
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(AudioListener::pause());
  EXPECT_TRUE(player->activeSelf());
  // The fixture puts the spawn of level n at x = 10 * n, so level 1 starts at x = 10.
  EXPECT_EQ(player->transform()->position(), (Vector3{10, 0, 5}));
  // The content is already active behind the instruction; the stopped time scale is what holds it
  // still.
  EXPECT_TRUE(levelObjects[0]->activeSelf());
  EXPECT_EQ(level->Objectives, 3);
  EXPECT_EQ(level->LevelTime, 90);

  // Paused: nothing moves however long the player reads.
  Seconds(30);
  // These 1500 frames pass at time scale 0, so the 90 seconds are untouched.
  EXPECT_EQ(level->LevelTime, 90);
  EXPECT_EQ(level->levelState, LevelState::Instruction);

  level->HideInstruction();
  EXPECT_FALSE(instructionPanel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_EQ(level->levelState, LevelState::Playing);
}

TEST_F(LevelStart, ALaterInstructionPausesPlayUntilClosed) {
  MakeLevelManager({{}});
  StartPlaying();
  // Called by hand during play, this reuses the opening instruction's panel, pause and state, and
  // so HideInstruction closes it in the same way.
  level->ShowInstruction("You Left The Trailer Behind");
  EXPECT_EQ(instructionText->text, "You Left The Trailer Behind");
  EXPECT_TRUE(instructionPanel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(level->levelState, LevelState::Instruction);
  level->HideInstruction();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(level->levelState, LevelState::Playing);
}

TEST_F(LevelStart, SkippingEndsTheCutSceneAtTheNextCheckAsIfItsTimeRanOut) {
  MakeLevelManager({{.cutSceneSeconds = 30}});
  Seconds(1);
  level->SkipCutScene();
  // The skip does not change the state by itself. The next frame ends the cut-scene, and the
  // checks after it find the camera, content and cut-scene as a normal end leaves them.
  EXPECT_EQ(level->levelState, LevelState::CutScene);
  Tick();
  EXPECT_EQ(level->levelState, LevelState::Instruction);
  EXPECT_TRUE(levelObjects[0]->activeSelf());
  EXPECT_TRUE(camera->activeSelf());
  EXPECT_FALSE(cutScenes[0]->activeSelf());

  // A skip once the cut-scene is over changes nothing.
  level->HideInstruction();
  level->SkipCutScene();
  Tick();
  EXPECT_EQ(level->levelState, LevelState::Playing);
}

TEST_F(LevelStart, StartingALevelClearsTheLossFlagAndTheCutSceneTextureAndUnpauses) {
  // The flag and the stopped clock are what a lost level leaves behind. Both are set before the
  // manager is built, so the new level has to clear them.
  GameManager::Instance().GameStatus = "Loose";
  Time::SetTimeScale(0);
  MakeLevelManager({{}});
  auto texture = std::make_shared<RenderTexture>(64, 64);
  // Assigned after the manager's Awake and before its first frame, so the discard has to happen
  // when the level starts in that frame.
  level->rt = texture;
  Tick();
  EXPECT_EQ(texture->discardCount(), 1u);
  EXPECT_FALSE(GameManager::Instance().GameStatus.has_value());
  EXPECT_EQ(level->levelState, LevelState::CutScene);
  Seconds(1);
  EXPECT_EQ(level->levelState, LevelState::Instruction);  // the cut-scene ran: time was not paused
}

TEST_F(LevelStart, ThePointerIsFreedEveryFrame) {
  MakeLevelManager({{}});
  // The pointer is locked after the manager was built, so freeing it once on creation would not
  // pass; the frame has to do it.
  Cursor::SetLockState(CursorLockMode::Locked);
  Tick();
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
}

// Something that asks the level manager for the level when the scene loads, listed first.
class LevelReader : public Script {
 public:
  // -1 is no level number, so it would show that Awake never ran.
  int seen = -1;
  // Reads the level in Awake, the earliest point at which a component can ask, and relies on the
  // manager having chosen it by then.
  void Awake() override { seen = Quarnex_Developer::SingletonPattern<LevelManager>::Instance()->Current; }
};

TEST_F(LevelStart, TheManagerIsCreatedBeforeEveryOtherComponentOfItsScene) {
  Registry::Global().Component<LevelReader>("LevelReader");
  GameManager::Instance().SessionStatus = 1;
  GameManager::Instance().CurrentLevel = 2;
  auto scene = std::make_unique<Scene>("GamePlay", -1);
  // The reader is the first root, so waking the components in plain scene order would have it read
  // the level before the manager had set it.
  LevelReader* reader = scene->AddRoot(std::make_unique<GameObject>("Reader"))->AddComponent<LevelReader>();
  auto* manager = scene->AddRoot(std::make_unique<GameObject>("LevelManager"))->AddComponent<LevelManager>();
  // Three levels keep the chosen level 2 in range, so the value read is the choice itself and not
  // a clamped one.
  manager->Levels.resize(3);
  engine.world().ReplaceActiveScene(std::move(scene));
  EXPECT_EQ(reader->seen, 2);
  // The early Instance() call found the scene's own manager and did not bring a second one into
  // being.
  EXPECT_EQ(FindObjectsOfType<LevelManager>().size(), 1u);
}

}  // namespace
