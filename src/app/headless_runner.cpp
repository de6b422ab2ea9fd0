#include "app/headless_runner.h"

#include <cmath>
#include <iostream>

#include "app/game_systems.h"
#include "app/paths.h"
#include "app/run_inputs.h"
#include "core/game_manager.h"
#include "platform/app/application.h"
#include "platform/app/engine.h"
#include "platform/content/inspector.h"
#include "platform/core/log.h"
#include "platform/input/input_script.h"
#include "platform/scene/scene_manager.h"

namespace {

// A run without --frames or --seconds stops after this much game: enough to see a menu settle.
constexpr double kDefaultSeconds = 10.0;

}  // namespace

int RunGame(const CommandLine& options, const std::filesystem::path& executable) {
  RunInputs inputs;
  if (std::optional<int> status = ReadRunInputs(options, inputs)) return *status;
  std::vector<FieldSpec>& specs = inputs.specs;
  std::optional<InputScript>& script = inputs.script;

  EngineConfig config;
  config.contentDir = FindContentDir(options.contentDir, executable);
  config.dataDir = FindDataDir(options.dataDir);
  config.seed = options.seed;
  config.headless = true;
  GameSystems systems(config);
  Engine engine(config);
  systems.Attach(engine);
  if (!engine.loadErrors().empty()) {
    PrintErrors(engine.loadErrors());
    return 1;
  }

  const std::optional<int> sceneIndex = SceneIndex(engine.scenes(), options.scene);
  if (!sceneIndex) {
    std::cerr << "transformer: no scene \"" << options.scene << "\" in the build list\n";
    return 1;
  }
  // --level N plays that level, as if it had been chosen in level select.
  if (options.level) {
    GameManager::Instance().CurrentLevel = *options.level;
    GameManager::Instance().SessionStatus = 1;
  }
  LoadErrors errors;
  if (!engine.scenes().LoadNow(*sceneIndex, errors)) {
    PrintErrors(errors);
    return 1;
  }
  if (script) engine.SetInputScript(std::move(*script));

  long frames = 0;
  auto frameTime = [] {
    const int fps = Application::targetFrameRate();
    return 1.0f / static_cast<float>(fps > 0 ? fps : 60);
  };
  if (options.frames) {
    frames = *options.frames;
  } else {
    const double seconds = options.seconds.value_or(kDefaultSeconds);
    frames = static_cast<long>(std::ceil(seconds / frameTime() - 1e-9));
  }

  long lastDumped = -1;
  long frame = 0;
  while (frame < frames && !Application::quitRequested()) {
    engine.Tick(frameTime());
    ++frame;
    if (options.dumpEvery > 0 && frame % options.dumpEvery == 0 && !specs.empty()) {
      std::cout << DumpLine(specs).dump() << '\n';
      lastDumped = frame;
    }
  }
  // The run's last state, unless the last periodic line already was it.
  if (!specs.empty() && lastDumped != frame) std::cout << DumpLine(specs).dump() << '\n';
  std::cout.flush();
  return 0;
}
