#pragma once
// A gameplay scene built in code around a LevelManager: gameplay canvases with the timer,
// objective and progress texts; the result dialogs, instruction panel and loading screen; a
// gameplay camera; the player; and, per level, a spawn point, a content root and a cut-scene.
// Ticks are 0.02 s frames.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/preferences.h"
#include "level/level_manager.h"
#include "level/register_level_types.h"
#include "platform/app/application.h"
#include "platform/content/test_content_folder.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "quests/register_quest_types.h"

/// The game's five scenes in build order, each empty, so scene loads run for real.
inline const TestContentFolder& FiveEmptyScenes(TestContentFolder& folder) {
  const char* names[] = {"Tap_to_play", "MainMenu", "BusSelection", "LevelSelect", "GamePlay"};
  std::string list;
  for (const char* name : names) {
    folder.Write(std::string("scenes/") + name + ".json", R"({"objects": []})");
    list += std::string(list.empty() ? "" : ", ") + "\"scenes/" + name + ".json\"";
  }
  folder.Write("build.json", "{\"scenes\": [" + list + "]}");
  return folder;
}

inline EngineConfig ConfigFor(const TestContentFolder& folder) {
  EngineConfig config;
  config.contentDir = folder.root();
  return config;
}

struct LevelSpec {
  int objective = 1;
  bool timed = false;
  float levelTime = 0;
  float cutSceneSeconds = 1;
  std::string instruction = "Destroy the patrol";
};

class LevelTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;

  LevelTest() {
    RegisterLevelTypes();
    RegisterQuestTypes();
    ResetProcessState();
  }
  ~LevelTest() override { ResetProcessState(); }

  static void ResetProcessState() {
    GameManager::Reset();
    Preferences::Reset();
    AudioListener::ResetGlobals();
    Application::ResetSettings();
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }
  /// Runs frames for this many seconds of real time.
  void Seconds(float seconds) { Tick(static_cast<int>(std::lround(seconds / kFrame))); }

  GameObject* Make(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    GameObject* object = engine.world().CreateGameObject(name);
    if (parent) object->transform()->SetParent(parent->transform(), false);
    object->SetActive(active);
    return object;
  }
  Text* MakeText(const std::string& name, GameObject* parent) { return Make(name, parent)->AddComponent<Text>(); }

  /// A tenth of a second of quiet.
  static std::shared_ptr<AudioClip> Quiet(const std::string& name) {
    return AudioClip::FromSamples(name, std::vector<std::int16_t>(800, 0), 1, 8000);
  }

  /// Builds the scene and its level manager; the manager's Awake runs with every setting made.
  LevelManager* MakeLevelManager(const std::vector<LevelSpec>& specs, int startLevel = 1) {
    GameObject* hud = Make("HUD");
    hudCanvas = hud->AddComponent<Canvas>();
    GameObject* timer = Make("Timer", hud, false);
    timerText = MakeText("TimerText", timer);
    objectivesText = MakeText("ObjectiveText", hud);
    progressText = MakeText("ProgressText", hud);

    GameObject* dialogs = Make("Dialogs");
    dialogCanvas = dialogs->AddComponent<Canvas>();
    levelComplete = Make("LevelComplete", dialogs, false);
    finalComplete = Make("FinalComplete", dialogs, false);
    levelFailed = Make("LevelFailed", dialogs, false);
    instructionPanel = Make("InstructionPanel", dialogs, false);
    instructionText = MakeText("InstructionText", instructionPanel);
    loadingScreen = Make("LoadingScreen", dialogs, false);

    camera = Make("Main Camera");
    player = Make("Player", nullptr, false);
    music = Make("Music")->AddComponent<AudioSource>();
    resultSound = Make("ResultSound")->AddComponent<AudioSource>();
    resultSound->playOnAwake = false;
    countdown = Make("Countdown", nullptr, false);
    countdown->AddComponent<AudioSource>();

    GameObject* holder = Make("LevelManager", nullptr, false);
    holder->SetTag("GameController");
    level = holder->AddComponent<LevelManager>();
    level->StartLevel = startLevel;
    level->PlayerMain = player;
    Game_Dialogues& ui = level->Game_Elements;
    ui.LevelComplete = levelComplete;
    ui.FinalComplete = finalComplete;
    ui.LevelFailed = levelFailed;
    ui.Instruction_Panel = instructionPanel;
    ui.InstructionText = instructionText;
    ui.LoadingScreen = loadingScreen;
    ui.Timer = timer;
    ui.Timer_txt = timerText;
    ui.objectivesText = objectivesText;
    ui.PragressText = progressText;
    ui.cameras = {camera};
    ui.UIs = {hudCanvas, dialogCanvas};
    level->SFX_Elements.Background_SFX = music->gameObject();
    level->SFX_Elements.FXAudioSource = resultSound;
    level->SFX_Elements.CoundDownSFX = countdown;
    level->SFX_Elements.LevelCompleteSFX = Quiet("level complete");
    level->SFX_Elements.LevelFailedSFX = Quiet("level failed");

    for (std::size_t i = 0; i < specs.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      Level_Data data;
      data.Objective = specs[i].objective;
      data.isTimeBased = specs[i].timed;
      data.LevelTime = specs[i].levelTime;
      data.time = specs[i].cutSceneSeconds;
      data.Instruction = specs[i].instruction;
      GameObject* spawn = Make("Spawn" + n);
      spawn->transform()->SetPosition({10.0f * static_cast<float>(i + 1), 0, 5});
      data.SpawnPoint = spawn->transform();
      data.LevelObject = levelObjects.emplace_back(Make("Level" + n, nullptr, false));
      data.cutScene = cutScenes.emplace_back(Make("CutScene" + n, nullptr, false));
      level->Levels.push_back(data);
    }
    holder->SetActive(true);
    return level;
  }

  /// Starts over in an empty scene (for tables of cases that each build their own level).
  void TearDownScene() {
    engine.world().ReplaceActiveScene(std::make_unique<Scene>("GamePlay", -1));
    levelObjects.clear();
    cutScenes.clear();
    level = nullptr;
    GameManager::Reset();
    Time::SetTimeScale(1);
  }

  /// Runs the cut-scene out: the instruction panel is up and the game paused.
  void PlayUntilInstruction() {
    for (int i = 0; i < 100000 && level->levelState == LevelState::CutScene; ++i) Tick();
    ASSERT_EQ(level->levelState, LevelState::Instruction);
  }
  /// The cut-scene, then the player closes the instruction panel.
  void StartPlaying() {
    PlayUntilInstruction();
    level->HideInstruction();
    ASSERT_EQ(level->levelState, LevelState::Playing);
  }
  /// One objective report, as a destroyed enemy or a finished quest makes it.
  void ReportObjective() { level->ReportObjective(); }
  /// A loss, as a dying player form reports it.
  void ReportLoss() {
    GameManager::Instance().GameStatus = "Loose";
    level->OnLevelCheck();
  }

  TestContentFolder content;
  Engine engine{ConfigFor(FiveEmptyScenes(content))};
  LevelManager* level = nullptr;
  Canvas* hudCanvas = nullptr;
  Canvas* dialogCanvas = nullptr;
  Text* timerText = nullptr;
  Text* objectivesText = nullptr;
  Text* progressText = nullptr;
  Text* instructionText = nullptr;
  GameObject* levelComplete = nullptr;
  GameObject* finalComplete = nullptr;
  GameObject* levelFailed = nullptr;
  GameObject* instructionPanel = nullptr;
  GameObject* loadingScreen = nullptr;
  GameObject* camera = nullptr;
  GameObject* player = nullptr;
  AudioSource* music = nullptr;
  AudioSource* resultSound = nullptr;
  GameObject* countdown = nullptr;
  std::vector<GameObject*> levelObjects;
  std::vector<GameObject*> cutScenes;
};
