// The shipped garage played from outside, and the town's props in the shipped gameplay scene.
// The garage: the game binary, headless, plays content/scenes/test/garage_tour.input.json with
// clicks only (page, buy, a refused purchase, two coin-store items, select) and a second launch
// on the same data folder reads back what was bought. The town: its static scenery draws as
// combined meshes after the first frame, and every lamp post shows one light beam mesh for good.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "core/game_manager.h"
#include "core/preferences.h"
#include "platform/app/application.h"
#include "platform/app/engine.h"
#include "platform/core/game_object.h"
#include "platform/fx/mesh_filter.h"
#include "platform/fx/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "props/volumteric_light_mesh.h"
#include "support/child_process.h"
#include "support/dump_lines.h"
#include "support/scratch_dir.h"

namespace {

const std::string kGarageFields =
    "Preferences.Coins,/Garage:BusSelection.ownedVehicles,/Garage:BusSelection.vehcileNumber,"
    "/Canvas/StorePanel:StoreManager.itemAmounts,/Canvas/BalancePanel/Balance:Text.text";

ProcessResult PlayGarage(const ScratchDir& data, const std::vector<std::string>& extra) {
  std::vector<std::string> argv = {GameBinary(), "--headless", "--scene", "BusSelection", "--data-dir",
                                   data.path().string(), "--dump", kGarageFields};
  argv.insert(argv.end(), extra.begin(), extra.end());
  return RunProcess(argv);
}

TEST(GarageScene, ClicksPageBuyRefuseShopAndSelectAndASecondLaunchKeepsThePurchases) {
  const ScratchDir data;
  const ProcessResult first =
      PlayGarage(data, {"--input", std::string(TRANSFORMER_SOURCE_CONTENT) + "/scenes/test/garage_tour.input.json",
                        "--seconds", "14", "--dump-every", "60", "--log-level", "info"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::vector<nlohmann::json> dumps = DumpLines(first.out);
  ASSERT_GE(dumps.size(), 13u) << first.out;

  // Before the first click (frame 60, 1 s): the starting balance and vehicle 1.
  EXPECT_EQ(dumps[0]["Preferences.Coins"], 5000);
  EXPECT_EQ(dumps[0]["/Garage:BusSelection.ownedVehicles"], nlohmann::json({1, 0, 0, 0}));
  EXPECT_EQ(dumps[0]["/Canvas/BalancePanel/Balance:Text.text"], "5000");
  // After buying vehicle 2 (1500) at 2.5 s.
  EXPECT_EQ(dumps[2]["Preferences.Coins"], 3500);
  EXPECT_EQ(dumps[2]["/Garage:BusSelection.ownedVehicles"], nlohmann::json({1, 1, 0, 0}));
  // Vehicle 4 costs 4500: refused, nothing changes.
  EXPECT_NE(first.err.find("yOU DON HAVE ENOUGH  CASH"), std::string::npos) << first.err;
  EXPECT_EQ(dumps[5]["Preferences.Coins"], 3500);
  EXPECT_EQ(dumps[5]["/Garage:BusSelection.ownedVehicles"], nlohmann::json({1, 1, 0, 0}));
  // The store: a repair kit (300) and three nitros (500); the garage's balance follows on close.
  EXPECT_EQ(dumps[10]["Preferences.Coins"], 2700);
  EXPECT_EQ(dumps[10]["/Canvas/StorePanel:StoreManager.itemAmounts"], nlohmann::json({1, 3, 0}));
  EXPECT_EQ(dumps[10]["/Canvas/BalancePanel/Balance:Text.text"], "2700");
  // Paged back to vehicle 2 and selected: level select took the garage's place.
  EXPECT_EQ(dumps[11]["/Garage:BusSelection.vehcileNumber"], 2);
  EXPECT_TRUE(dumps.back()["/Garage:BusSelection.vehcileNumber"].is_null()) << dumps.back();
  EXPECT_EQ(first.err.find("error: click"), std::string::npos) << "every click reached its button: " << first.err;

  const ProcessResult second = PlayGarage(data, {"--frames", "5"});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  const std::vector<nlohmann::json> again = DumpLines(second.out);
  ASSERT_EQ(again.size(), 1u) << second.out;
  EXPECT_EQ(again[0]["Preferences.Coins"], 2700) << "no second starting balance";
  EXPECT_EQ(again[0]["/Garage:BusSelection.ownedVehicles"], nlohmann::json({1, 1, 0, 0}));
  EXPECT_EQ(again[0]["/Canvas/StorePanel:StoreManager.itemAmounts"], nlohmann::json({1, 3, 0}));
}

constexpr int kTownSceneIndex = 4;

class TownProps : public ::testing::Test {
 protected:
  TownProps() {
    RegisterAllTypes();
    GameManager::Reset();
    Preferences::Reset();
    Application::ResetSettings();
    EngineConfig config;
    config.contentDir = TRANSFORMER_SOURCE_CONTENT;
    config.dataDir = data.path();
    engine = std::make_unique<Engine>(config);
    GameManager::Instance().CurrentLevel = 1;
    GameManager::Instance().SessionStatus = 1;
    LoadErrors errors;
    loaded = engine->scenes().LoadNow(kTownSceneIndex, errors);
    EXPECT_TRUE(loaded) << errors.ToString();
  }
  ~TownProps() override {
    engine.reset();
    GameManager::Reset();
    Preferences::Reset();
  }
  static GameObject* At(const std::string& path) { return SceneManager::GetActiveScene().FindPath(path); }
  static int Drawn(GameObject& root) {
    int drawn = 0;
    for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>())
      drawn += renderer->enabled() && renderer->gameObject()->GetComponent<MeshFilter>()->mesh() ? 1 : 0;
    return drawn;
  }

  ScratchDir data;
  std::unique_ptr<Engine> engine;
  bool loaded = false;
};

// A building draws one mesh per material after its first frame, down from one per part.
TEST_F(TownProps, TheStaticSceneryDrawsAsOneMeshPerMaterial) {
  ASSERT_TRUE(loaded);
  std::map<std::string, int> before;
  for (const char* group : {"/Town/Buildings", "/Town/Roads"}) before[group] = Drawn(*At(group));
  engine->Tick(1.0f / 60);
  for (const auto& [group, parts] : before) {
    GameObject* root = At(group);
    int materials = 0;
    for (std::size_t i = 0; i < root->childCount(); ++i) {
      std::set<const Material*> used;
      for (MeshRenderer* r : root->child(i)->GetComponentsInChildren<MeshRenderer>())
        if (r->enabled()) used.insert(r->material().get());
      materials += static_cast<int>(used.size());
    }
    EXPECT_EQ(Drawn(*root), materials) << group;
    EXPECT_LT(Drawn(*root), parts) << group << " drew " << parts << " parts before";
    RecordProperty(group + std::string(" meshes before and after"), std::to_string(parts) + " -> " + std::to_string(Drawn(*root)));
  }
}

TEST_F(TownProps, EveryLampPostShowsOneBeamMeshOverManyFrames) {
  ASSERT_TRUE(loaded);
  engine->Tick(1.0f / 60);
  std::vector<VolumtericLightMesh*> beams = At("/Town/LampPosts")->GetComponentsInChildren<VolumtericLightMesh>();
  ASSERT_EQ(beams.size(), At("/Town/LampPosts")->childCount());
  std::vector<const Mesh*> meshes;
  for (VolumtericLightMesh* beam : beams) {
    const MeshFilter* filter = beam->GetComponent<MeshFilter>();
    ASSERT_TRUE(filter->mesh());
    EXPECT_EQ(filter->mesh()->vertices().size(), 5u);
    EXPECT_EQ(filter->mesh()->triangleCount(), 4u);
    meshes.push_back(filter->mesh().get());
  }
  for (int frame = 0; frame < 300; ++frame) engine->Tick(1.0f / 60);
  for (std::size_t i = 0; i < beams.size(); ++i) EXPECT_EQ(beams[i]->GetComponent<MeshFilter>()->mesh().get(), meshes[i]);
}

}  // namespace
