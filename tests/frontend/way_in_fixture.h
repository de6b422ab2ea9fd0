#pragma once
// The screens of the way in, built in code on an engine whose content folder holds the game's
// five scenes (empty, so loads run for real and the active scene's name says where the player
// went) and a links file. Asynchronous loads keep to frames, as in a headless run. Every address
// the game opens is recorded instead of started. Ticks are 0.02 s frames.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/preferences.h"
#include "frontend/register_frontend_types.h"
#include "platform/app/application.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_listener.h"
#include "platform/content/test_content_folder.h"
#include "platform/core/world.h"
#include "platform/input/input_script.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"

inline constexpr const char* kWayInLinks = R"({"links": {
  "storePage": "market://details?id=test.game",
  "developerPage": "market://search?q=pub:Test",
  "privacyPolicy": "https://test.example/privacy",
  "privacyPolicyFallback": "https://test.example/fallback",
  "promoOne": "https://test.example/one",
  "promoTwo": "https://test.example/two",
  "promoThree": "https://test.example/three"}})";

/// The game's five scenes in build order, each empty, and the links file.
inline const TestContentFolder& WayInContent(TestContentFolder& folder) {
  std::string list;
  for (const char* name : {"Tap_to_play", "MainMenu", "BusSelection", "LevelSelect", "GamePlay"}) {
    folder.Write(std::string("scenes/") + name + ".json", R"({"objects": []})");
    list += std::string(list.empty() ? "" : ", ") + "\"scenes/" + name + ".json\"";
  }
  folder.Write("build.json", "{\"scenes\": [" + list + "]}");
  folder.Write("links.json", kWayInLinks);
  return folder;
}

inline EngineConfig WayInConfig(const TestContentFolder& folder) {
  EngineConfig config;
  config.contentDir = folder.root();
  config.lockstepLoads = true;
  return config;
}

class WayInTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;

  WayInTest() {
    RegisterFrontendTypes();
    ResetProcessState();
    Application::SetUrlLauncher([this](const std::vector<std::string>& argv) {
      opened.push_back(argv.back());
      return true;
    });
    LoadErrors errors;
    EXPECT_TRUE(engine.scenes().LoadNow(0, errors)) << errors.ToString();
  }
  ~WayInTest() override { ResetProcessState(); }

  static void ResetProcessState() {
    GameManager::Reset();
    Preferences::Reset();
    AudioListener::ResetGlobals();
    Application::ResetSettings();
    Time::SetTimeScale(1);
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }
  void Seconds(float seconds) { Tick(static_cast<int>(std::lround(seconds / kFrame))); }
  std::string activeScene() { return engine.world().activeScene().name(); }

  /// Presses the back key (Escape) for one frame, on the next frame (a script's frame 1 is due at once).
  void PressBack() {
    LoadErrors errors;
    std::optional<InputScript> script =
        InputScript::Parse(R"({"events": [{"frame": 1, "key": "Escape"}]})", "back.input.json", errors);
    ASSERT_TRUE(script) << errors.ToString();
    engine.SetInputScript(std::move(*script));
    Tick();
  }

  GameObject* Make(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    GameObject* object = engine.world().CreateGameObject(name);
    if (parent) object->transform()->SetParent(parent->transform(), false);
    object->SetActive(active);
    return object;
  }

  TestContentFolder content;
  Engine engine{WayInConfig(WayInContent(content))};
  std::vector<std::string> opened;
};
