// Loading a level-sized scene from JSON: 2,000 objects (200 groups of 10) carrying 6,000
// components of three registered types with a handful of fields each, one of them a link.
// Measured as building the detached object tree only, and as full loads through the engine
// (build, unload the previous scene, attach, Awake and OnEnable), back to back or one per frame.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/content/content_folder.h"
#include "platform/content/engine_types.h"
#include "platform/content/json.h"
#include "platform/content/registry.h"
#include "platform/content/scene_builder.h"
#include "platform/core/script.h"
#include "platform/core/world.h"
#include "platform/scene/scene.h"

namespace {

constexpr int kGroups = 200;
constexpr int kItemsPerGroup = 9;  // plus the group object itself: 10 objects per group
constexpr int kObjects = kGroups * (kItemsPerGroup + 1);
constexpr int kComponentsPerObject = 3;

class BenchHealth : public Script {
 public:
  static void Describe(Fields<BenchHealth>& f) {
    f.Field("startingHealth", &BenchHealth::startingHealth).Range(0, 1000);
    f.Field("regenerates", &BenchHealth::regenerates);
    f.Field("label", &BenchHealth::label);
  }
  float startingHealth = 100;
  bool regenerates = false;
  std::string label = "crate";
};

class BenchMover : public Script {
 public:
  static void Describe(Fields<BenchMover>& f) {
    f.Field("speed", &BenchMover::speed).Min(0);
    f.Field("direction", &BenchMover::direction);
    f.Field("stops", &BenchMover::stops);
  }
  float speed = 1;
  Vector3 direction{0, 0, 1};
  std::vector<float> stops;
};

class BenchBeacon : public Script {
 public:
  static void Describe(Fields<BenchBeacon>& f) {
    f.Field("tint", &BenchBeacon::tint);
    f.Field("range", &BenchBeacon::range);
    f.Field("target", &BenchBeacon::target);
  }
  Color tint = Color::white();
  float range = 5;
  Ref<Transform> target;
};

Json Components(int group, int item) {
  return Json::array({
      {{"type", "BenchHealth"}, {"startingHealth", 50 + item}, {"regenerates", item % 2 == 0}, {"label", "item"}},
      {{"type", "BenchMover"}, {"speed", 2.5}, {"direction", {1, 0, 0}}, {"stops", {0.5, 1.5, 3.0}}},
      {{"type", "BenchBeacon"},
       {"tint", {1, 0.5, 0, 1}},
       {"range", 12},
       {"target", {{"ref", "/Group" + std::to_string((group + 1) % kGroups)}}}},
  });
}

Json SceneDocument() {
  Json objects = Json::array();
  for (int g = 0; g < kGroups; ++g) {
    Json children = Json::array();
    for (int i = 0; i < kItemsPerGroup; ++i)
      children.push_back({{"name", "Item" + std::to_string(i)},
                          {"position", {i, 0, g}},
                          {"rotation", {0, 10 * i, 0}},
                          {"components", Components(g, i)}});
    objects.push_back({{"name", "Group" + std::to_string(g)},
                       {"tag", "Untagged"},
                       {"position", {0, 0, 2 * g}},
                       {"components", Components(g, kItemsPerGroup)},
                       {"children", children}});
  }
  return {{"settings", {{"fixedDeltaTime", 0.02}}}, {"objects", objects}};
}

/// A content folder of its own with build.json and the generated scene; removed at exit.
class BenchContent {
 public:
  BenchContent() : root_(std::filesystem::temp_directory_path() / ("transformer_scene_bench_" + std::to_string(getpid()))) {
    RegisterEngineTypes();
    Registry::Global().Component<BenchHealth>("BenchHealth");
    Registry::Global().Component<BenchMover>("BenchMover");
    Registry::Global().Component<BenchBeacon>("BenchBeacon");
    std::filesystem::create_directories(root_ / "scenes");
    std::ofstream(root_ / "build.json") << Json{{"scenes", {"scenes/Bench.json"}}}.dump(2);
    std::ofstream(root_ / "scenes" / "Bench.json") << SceneDocument().dump(2);
  }
  ~BenchContent() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

const BenchContent& Content() {
  static BenchContent content;
  return content;
}

void ReportRates(benchmark::State& state) {
  state.counters["objects"] = kObjects;
  state.counters["objects_per_s"] =
      benchmark::Counter(kObjects, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["components_per_s"] =
      benchmark::Counter(kObjects * kComponentsPerObject, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BuildSceneFromJson(benchmark::State& state) {
  Content::SetRoot(Content().root());
  for (auto _ : state) {
    LoadErrors errors;
    std::unique_ptr<Scene> scene = BuildScene("scenes/Bench.json", "Bench", 0, errors);
    if (!scene || scene->objectCount() != kObjects) {
      state.SkipWithError(errors.empty() ? "the scene came out incomplete" : errors.all().front().ToString().c_str());
      break;
    }
    benchmark::DoNotOptimize(scene.get());
  }
  ReportRates(state);
}
BENCHMARK(BM_BuildSceneFromJson)->Unit(benchmark::kMillisecond);

// Loads the scene through the engine again and again, each load followed by its first frame
// when `playFirstFrame`.
void LoadThroughTheEngine(benchmark::State& state, bool playFirstFrame) {
  EngineConfig config;
  config.contentDir = Content().root();
  Engine engine{config};
  for (auto _ : state) {
    LoadErrors errors;
    if (!engine.scenes().LoadNow(0, errors) || engine.world().activeScene().objectCount() != kObjects) {
      state.SkipWithError(errors.empty() ? "the scene came out incomplete" : errors.all().front().ToString().c_str());
      break;
    }
    if (playFirstFrame) engine.Tick(0.02f);
  }
  ReportRates(state);
}

void BM_LoadSceneThroughTheEngine(benchmark::State& state) { LoadThroughTheEngine(state, false); }
BENCHMARK(BM_LoadSceneThroughTheEngine)->Unit(benchmark::kMillisecond);

// As a level is played: each load is followed by its first frame (Start for every component), so
// the scene that gets unloaded has started. Compared with the one above, this shows what
// unloading components that never started costs.
void BM_LoadSceneAndPlayItsFirstFrame(benchmark::State& state) { LoadThroughTheEngine(state, true); }
BENCHMARK(BM_LoadSceneAndPlayItsFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
