#pragma once
// A garage scene built in code: a main camera, N vehicles on a row with a specification panel
// each, the lock image, buy button, price and balance texts, and the BusSelection that links
// them, made active last so its first opening sees every setting. The engine has the game's five
// scenes (empty), and the garage is the active one at build index 2, so its scene loads run for
// real. The saved store is in memory unless a data folder is given.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/preferences.h"
#include "frontend/bus_selection.h"
#include "frontend/register_garage_types.h"
#include "level/level_fixture.h"  // the game's five scenes, empty
#include "platform/app/engine.h"
#include "platform/content/test_content_folder.h"
#include "platform/core/world.h"
#include "platform/fx/camera.h"
#include "platform/scene/scene.h"
#include "platform/ui/text.h"

class GarageTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;

  explicit GarageTest(std::filesystem::path dataDir = {}) : engine(Config(FiveEmptyScenes(content), std::move(dataDir))) {
    RegisterGarageTypes();
    Preferences::Reset();
    BusSelection::vehcileNumber = 1;
    engine.world().ReplaceActiveScene(std::make_unique<Scene>("BusSelection", 2));
  }
  ~GarageTest() override { Preferences::Reset(); }

  static EngineConfig Config(const TestContentFolder& folder, std::filesystem::path dataDir) {
    EngineConfig config = ConfigFor(folder);
    config.dataDir = std::move(dataDir);
    return config;
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }

  GameObject* Make(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    GameObject* object = engine.world().CreateGameObject(name);
    if (parent) object->transform()->SetParent(parent->transform(), false);
    object->SetActive(active);
    return object;
  }

  /// The garage with one vehicle per price, 10 units apart on x; opened (enabled) at once.
  BusSelection* MakeGarage(const std::vector<int>& prices) {
    camera = Make("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    lockImage = Make("LockImage");
    buyButton = Make("BuyButton");
    price = Make("Price")->AddComponent<Text>();
    balance = Make("Balance")->AddComponent<Text>();

    GameObject* holder = Make("Garage", nullptr, false);
    garage = holder->AddComponent<BusSelection>();
    for (std::size_t i = 0; i < prices.size(); ++i) {
      GameObject* vehicle = Make("Vehicle" + std::to_string(i + 1));
      vehicle->transform()->SetPosition({10.0f * static_cast<float>(i), 0, 0});
      garage->buses.push_back(vehicle);
      garage->specs.push_back(specs.emplace_back(Make("Specs" + std::to_string(i + 1))));
    }
    garage->prices = prices;
    garage->lockImage = lockImage;
    garage->buyButton = buyButton;
    garage->price = price;
    garage->totalEarning = balance;
    holder->SetActive(true);
    return garage;
  }

  int SavedKey(const std::string& key) { return engine.store().GetInt(key, -1); }
  /// The number of the only specification panel shown, or 0 (none or several).
  int ShownSpecs() const {
    int shown = 0;
    for (std::size_t i = 0; i < specs.size(); ++i)
      if (specs[i]->activeSelf()) shown = shown ? -1 : static_cast<int>(i + 1);
    return shown < 0 ? 0 : shown;
  }

  TestContentFolder content;
  Engine engine;
  BusSelection* garage = nullptr;
  GameObject* camera = nullptr;
  GameObject* lockImage = nullptr;
  GameObject* buyButton = nullptr;
  Text* price = nullptr;
  Text* balance = nullptr;
  std::vector<GameObject*> specs;
};
