#include "app/headless_runner.h"

#include <iostream>
#include <optional>

#include "app/frame_timings.h"
#include "app/game_systems.h"
#include "app/log_stamp.h"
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
  const ScopedLogStamp stamp;  // first, so every line of the run is stamped, the engine's ending too
  RunInputs inputs;
  if (std::optional<int> status = ReadRunInputs(options, inputs)) return *status;
  std::vector<FieldSpec>& specs = inputs.specs;
  std::optional<InputScript>& script = inputs.script;

  // No browser here: an address the game opens is logged (at info) rather than handed to the desktop.
  Application::SetUrlLauncher([](const std::vector<std::string>& argv) {
    Debug::Log("OpenURL: " + argv.back() + " (headless: not opened)");
    return true;
  });
  const EngineConfig config = RunEngineConfig(options, executable, /*headless=*/true);
  GameSystems systems(config);
  Engine engine(config);
  systems.Attach(engine);
  if (const std::optional<int> failed = StartFirstScene(engine, options, script)) return *failed;

  long frames = 0;
  if (options.frames) {
    frames = *options.frames;
  } else {
    const double seconds = options.seconds.value_or(kDefaultSeconds);
    frames = FramesFor(seconds);
  }

  DumpPrinter dump(specs, options.dumpEvery);
  std::optional<FrameTimings> timings;
  if (options.stats) timings.emplace();
  for (long frame = 1; frame <= frames && !Application::quitRequested(); ++frame) {
    if (timings) timings->BeginFrame();
    engine.Tick(TargetFrameTime());
    if (timings) timings->EndFrame();
    dump.AfterFrame(frame);
  }
  dump.AtEnd();
  if (timings) std::cout << timings->Summary() << '\n';
  return 0;
}
