// The shipped gameplay scene as a player meets it, headless, with every game type and system:
// loading it at level 1 (from a cold asset cache, as from the menu, and warm, as a retry), and its
// frames while the player rides and fights through content/scenes/test/gameplay_ride_fight.input.json
// (GAMEPLAY_BENCH_INPUT=file plays another script). Frames while the game stands (a result dialog,
// the pause) are left out of the frame figures; bike_frames and robot_frames count the measured
// frames with only /Player/Bike or only /Player/Robot out. Run it on one core, as the game's frame runs:
//   taskset -c 2 build/release/bench/game_bench

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/frame_timings.h"
#include "app/game_systems.h"
#include "app/register_types.h"
#include "app/scene_choice.h"
#include "core/game_manager.h"
#include "core/preferences.h"
#include "platform/app/engine.h"
#include "platform/content/asset.h"
#include "platform/core/game_object.h"
#include "platform/input/input_script.h"
#include "platform/scene/build_list.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"
#include "support/scratch_dir.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kScriptSeconds = 40;

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

EngineConfig GameConfig(const std::filesystem::path& data) {
  EngineConfig config;
  config.contentDir = TRANSFORMER_SOURCE_CONTENT;
  config.dataDir = data;
  config.headless = true;
  config.seed = 1;
  return config;
}

// The game as the headless runner makes it: its systems, then the engine.
class Game {
 public:
  Game() : systems_(GameConfig(data_.path())), engine_(GameConfig(data_.path())) {
    systems_.Attach(engine_);
    scene_ = ChooseScene(engine_.scenes().buildList(), "GamePlay").buildIndex.value_or(-1);
  }
  ~Game() {
    GameManager::Reset();
    Preferences::Reset();
  }

  /// Loads the gameplay scene as level 1 was chosen in level select; "" or why it failed.
  std::string LoadLevelOne() {
    if (scene_ < 0) return "no GamePlay scene in the build list";
    GameManager::Instance().CurrentLevel = 1;
    GameManager::Instance().SessionStatus = 1;
    LoadErrors errors;
    if (!engine_.scenes().LoadNow(scene_, errors)) return errors.empty() ? "the scene did not load" : errors.ToString();
    return "";
  }
  Engine& engine() { return engine_; }

 private:
  ScratchDir data_;  // the run's saved progress, removed with it
  GameSystems systems_;
  Engine engine_;  // after the systems, so it goes first
  int scene_ = -1;
};

void RegisterGameTypes() {
  static const bool registered = [] {
    RegisterAllTypes();
    return true;
  }();
  (void)registered;
}

// Load, then the first frame (Start of every component), each timed; `cold` forgets every loaded
// asset first, as when the level is entered from the menu.
void LoadLevelOne(benchmark::State& state, bool cold) {
  RegisterGameTypes();
  Game game;
  double loadSeconds = 0, firstFrameSeconds = 0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      Assets::ClearCache();
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    if (const std::string error = game.LoadLevelOne(); !error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    const double loaded = Since(start);
    game.engine().Tick(kFrame);
    loadSeconds += loaded;
    firstFrameSeconds += Since(start) - loaded;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["load_ms"] = loadSeconds * 1000 / runs;
  state.counters["first_frame_ms"] = firstFrameSeconds * 1000 / runs;
  state.counters["objects"] = static_cast<double>(SceneManager::GetActiveScene().objectCount());
}

void BM_GamePlayLoadLevelOneCold(benchmark::State& state) { LoadLevelOne(state, true); }
BENCHMARK(BM_GamePlayLoadLevelOneCold)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GamePlayLoadLevelOneWarm(benchmark::State& state) { LoadLevelOne(state, false); }
BENCHMARK(BM_GamePlayLoadLevelOneWarm)->Unit(benchmark::kMillisecond)->Iterations(10);

bool IsOut(const std::string& path) {
  const GameObject* form = SceneManager::GetActiveScene().FindPath(path);
  return form && form->activeInHierarchy();
}

// One iteration plays the whole script in a new game; each running frame's wall and thread CPU
// time is kept (the first one measured, as in --stats, is left out).
void BM_GamePlayFrameRidingAndFighting(benchmark::State& state) {
  const char* chosen = std::getenv("GAMEPLAY_BENCH_INPUT");
  const std::filesystem::path script = chosen ? std::filesystem::path(chosen)
                                              : std::filesystem::path(TRANSFORMER_SOURCE_CONTENT) /
                                                    "scenes/test/gameplay_ride_fight.input.json";
  RegisterGameTypes();
  FrameTimings timings;
  long standing = 0;
  // Which form was out, so a script whose transform presses missed shows it.
  long bikeFrames = 0, robotFrames = 0;
  std::unique_ptr<Game> game;
  for (auto _ : state) {
    state.PauseTiming();
    // A game of its own each time: the script's times count from the start of the run.
    game.reset();
    game = std::make_unique<Game>();
    LoadErrors errors;
    std::optional<InputScript> input = InputScript::LoadFile(script, errors);
    if (!input) {
      state.SkipWithError(errors.ToString().c_str());
      return;
    }
    if (const std::string error = game->LoadLevelOne(); !error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    game->engine().SetInputScript(std::move(*input));
    state.ResumeTiming();
    for (long frame = 0; frame < static_cast<long>(kScriptSeconds / kFrame); ++frame) {
      if (Time::timeScale() <= 0) {
        game->engine().Tick(kFrame);
        ++standing;
        continue;
      }
      timings.BeginFrame();
      game->engine().Tick(kFrame);
      timings.EndFrame();
      const bool bike = IsOut("/Player/Bike"), robot = IsOut("/Player/Robot");
      bikeFrames += bike && !robot;
      robotFrames += robot && !bike;
    }
  }
  const FrameTimings::Figures figures = timings.figures();
  if (figures.frames < 2) return state.SkipWithError("the game stood still for the whole script");
  state.counters["median_ms"] = figures.medianMs;
  state.counters["p95_ms"] = figures.p95Ms;
  state.counters["max_ms"] = figures.maxMs;
  state.counters["median_cpu_ms"] = figures.medianCpuMs;
  state.counters["frames"] = static_cast<double>(figures.frames);
  state.counters["standing_frames"] = static_cast<double>(standing);
  state.counters["bike_frames"] = static_cast<double>(bikeFrames);
  state.counters["robot_frames"] = static_cast<double>(robotFrames);
}
BENCHMARK(BM_GamePlayFrameRidingAndFighting)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
