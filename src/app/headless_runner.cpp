#include "app/headless_runner.h"

#include <cmath>
#include <iostream>

#include "app/game_systems.h"
#include "app/paths.h"
#include "app/run_inputs.h"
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
  if (const std::optional<int> failed = StartFirstScene(engine, options, script)) return *failed;

  long frames = 0;
  if (options.frames) {
    frames = *options.frames;
  } else {
    const double seconds = options.seconds.value_or(kDefaultSeconds);
    frames = static_cast<long>(std::ceil(seconds / TargetFrameTime() - 1e-9));
  }

  long lastDumped = -1;
  long frame = 0;
  while (frame < frames && !Application::quitRequested()) {
    engine.Tick(TargetFrameTime());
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
