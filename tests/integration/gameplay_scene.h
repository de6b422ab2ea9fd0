#pragma once
// The shipped gameplay scene loaded in this process with the game's services (physics,
// animation, UI, ads with a one-second rewarded video, a local leaderboard) and every game type
// registered; helpers tick it, click by path and find its objects.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/register_types.h"
#include "core/game_manager.h"
#include "core/preferences.h"
#include "level/level_manager.h"
#include "platform/anim/animation_system.h"
#include "platform/app/application.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/ads_service.h"
#include "platform/services/leaderboard_service.h"
#include "platform/ui/ui_system.h"
#include "support/scratch_dir.h"
#include "support/game_content.h"

inline constexpr int kGamePlayScene = 4;

class GamePlayScene : public ::testing::Test {
 protected:
  GamePlayScene() {
    RegisterAllTypes();
    GameManager::Reset();
    Preferences::Reset();
    AudioListener::ResetGlobals();
    Application::ResetSettings();
  }
  ~GamePlayScene() override {
    engine_.reset();
    GameManager::Reset();
    Preferences::Reset();
  }

  /// Loads the scene from the game's content with level `number` chosen.
  void Load(int number) {
    EngineConfig config = GameContentConfig();
    config.dataDir = data.path();
    engine_ = std::make_unique<Engine>(config);
    engine_->AddSystem(physics);
    engine_->AddSystem(animation);
    engine_->AddSystem(ui);
    engine_->AddSystem(ads);
    ads.SetRewardedVideoSeconds(1);
    GameManager::Instance().CurrentLevel = number;
    GameManager::Instance().SessionStatus = 1;
    LoadErrors errors;
    ASSERT_TRUE(engine_->scenes().LoadNow(kGamePlayScene, errors)) << errors.ToString();
    level = Quarnex_Developer::SingletonPattern<LevelManager>::Instance();
    ASSERT_EQ(level->gameObject()->path(), "/LevelManager");
  }
  /// Level `number` under way: the intro over, the opening instruction closed and the first
  /// transformation's cool-down run out.
  void PlayLevel(int number) {
    Load(number);
    Seconds(2.5f);
    Click("/Dialogs/InstructionPanel/OkButton");
    Seconds(3.1f);
  }
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) engine_->Tick(0.02f);
  }
  void Click(const std::string& path) {
    engine_->Click(path);
    engine_->Tick(0.02f);
  }
  static GameObject* At(const std::string& path) { return SceneManager::GetActiveScene().FindPath(path); }
  static bool Active(const std::string& path) {
    GameObject* object = At(path);
    return object && object->activeInHierarchy();
  }
  template <class T>
  static T* Get(const std::string& path) {
    GameObject* object = At(path);
    return object ? object->GetComponent<T>() : nullptr;
  }

  ScratchDir data;
  PhysicsSystem physics;
  AnimationSystem animation;
  UiSystem ui;
  AdsService ads;
  LeaderboardService board{""};
  std::unique_ptr<Engine> engine_;
  LevelManager* level = nullptr;
};
